// The up-down control: steps within its range (either way round, or wrapping) from the number
// in its buddy's text, the parent's say before a step and the notice after it, the arrow keys
// in the buddy, the position and range messages, no input while disabled, and the repeat of a
// held arrow.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/control_fixture.h"
#include "platform/controls/updown_control.h"

namespace quillan::platform {
namespace {

using testing::ControlTest;

// The parent window class, registered in SetUp with UpDownParentProc, so every up-down that
// MakePair makes has a parent that records what it is sent.
constexpr char kUpDownParentClass[] = "QuillanTestUpDownParent";

// What the up-down's parent saw, in order: "delta <position> <delta>", "scroll <code>
// <position>" (vertical) or "hscroll <code> <position>".
std::vector<std::string>& Seen() {
  // One list shared by every test. It is allocated on first use and never freed, so SetUp and the
  // tests empty it with clear() rather than replacing it.
  static auto* const seen = new std::vector<std::string>;
  return *seen;
}
// The parent's answer to the next step: refuse it, or make its delta this.
bool refuse_steps = false;
// Zero means the delta is left as the up-down sent it, so a replacement of zero cannot be asked
// for. SetUp resets both globals because they outlive each test.
std::int32_t replaced_delta = 0;

// Logs the notification that comes before a step and the scroll messages that come after it.
// Everything, including other notifications, then goes to the default procedure.
LResult UpDownParentProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmNotify) {
    // For the delta notification, lparam points at the up-down's own record, so writes to it reach
    // the control.
    auto* record = reinterpret_cast<NmUpDown*>(lparam);
    if (record->header.code == kUdnDeltaPos) {
      Seen().push_back("delta " + std::to_string(record->position) + " " +
                       std::to_string(record->delta));
      EXPECT_EQ(record->header.id, testing::kControlId);
      // Writing into the record is how the parent changes the size of the step the up-down is
      // about to take.
      if (replaced_delta != 0) record->delta = replaced_delta;
      // Nonzero refuses the step; zero lets it go ahead.
      return refuse_steps ? 1 : 0;
    }
  }
  if (message == kWmVScroll || message == kWmHScroll) {
    // The code is in the low word and the position in the high word. The cast to int16 makes a
    // position of -3 print as -3 rather than 65533.
    Seen().push_back(std::string(message == kWmVScroll ? "scroll " : "hscroll ") +
                     std::to_string(LoWord(wparam)) + " " +
                     std::to_string(static_cast<std::int16_t>(HiWord(wparam))));
  }
  return DefWindowProc(hwnd, message, wparam, lparam);
}

class UpDownControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterClass(WindowClass{kUpDownParentClass, UpDownParentProc});
    // A 300 by 100 child of the fixture's parent(); the up-downs and buddies are made inside it.
    host_ = CreateWindowEx(0, kUpDownParentClass, "", kWsChild | kWsVisible, 0, 0, 300, 100,
                           parent(), 0);
    // Run after the host exists, so each test starts with an empty record and with the parent
    // neither refusing nor resizing steps.
    Seen().clear();
    refuse_steps = false;
    replaced_delta = 0;
  }

  // An edit box and an up-down beside it, in the recording host, the up-down's range and
  // buddy set.
  Hwnd MakePair(std::uint32_t style, std::int32_t lower, std::int32_t upper,
                const char* text = "") {
    // Id 7 differs from kControlId, so the id check in UpDownParentProc only passes for notices
    // from the up-down.
    buddy_ = CreateWindowEx(0, kEditClass, text, kWsChild | kWsVisible, 10, 10, 100, 24, host_, 7);
    // Placed at x 110, just past the buddy's right edge. It is made kWidth by kHeight so that
    // Click's coordinates land on its arrows.
    Hwnd updown = CreateWindowEx(0, kUpDownClass, "", kWsChild | kWsVisible | style, 110, 10,
                                 kWidth, kHeight, host_, testing::kControlId);
    // Lower goes in wparam and upper in lparam. Lower may exceed upper, which gives a range that
    // runs down.
    SendMessage(updown, kUdmSetRange32, static_cast<WParam>(lower), upper);
    // Setting the buddy returns the previous one, which is 0 for a new up-down.
    EXPECT_EQ(SendMessage(updown, kUdmSetBuddy, HwndToWParam(buddy_), 0), 0);
    return updown;
  }
  // A click on the arrow towards `upper` (+1) or `lower` (-1).
  void Click(Hwnd updown, int arrow) {
    // The style is read back from the window, so Click works for whatever MakePair was given.
    const bool horizontal = (GetWindowLongPtr(updown, kGwlStyle) & kUdsHorz) != 0;
    if (horizontal) {
      // Sideways, the arrow towards upper is at the right end (x 14) and the one towards lower at
      // the left (x 2). Upright, it is the top (y 2) and the bottom (y 22).
      automation().Click(updown, arrow > 0 ? kWidth - 2 : 2, kHeight / 2);
    } else {
      automation().Click(updown, kWidth / 2, arrow > 0 ? 2 : kHeight - 2);
    }
    // Pumping delivers the notices before the caller checks the buddy's text or Seen().
    Pump();
  }

  static constexpr int kWidth = 16;
  static constexpr int kHeight = 24;
  Hwnd host_ = kNullHwnd;
  Hwnd buddy_ = kNullHwnd;
};

TEST_F(UpDownControlTest, ItIsAStandardClass) {
  WindowClass found;
  // Looked up by its literal class name, so the name kUpDownClass stands for is pinned too.
  ASSERT_TRUE(GetClassInfo("MSCTLS_UPDOWN32", &found));
  EXPECT_EQ(found.kind, ControlKind::kWindow);
  EXPECT_EQ(found.cursor, kIdcArrow);
  Hwnd updown = Create(kUpDownClass, 0);
  int lower = 0;
  int upper = 0;
  SendMessage(updown, kUdmGetRange32, reinterpret_cast<WParam>(&lower),
              reinterpret_cast<LParam>(&upper));
  // A new up-down's range runs down, from 100 to 0.
  EXPECT_EQ(lower, 100) << "the range a new up-down has";
  EXPECT_EQ(upper, 0);
}

TEST_F(UpDownControlTest, ClicksStepTheBuddysNumberWithinTheRange) {
  const std::uint32_t kShown = kUdsSetBuddyInt;
  // Trace of the first case: range 0 to 5, text "4". Up gives "delta 4 1", then position 5. Up
  // again at the end gives no delta notice, only "scroll 8 5". Down gives "delta 5 -1" and 4. A
  // step with nowhere to go never asks the parent.
  const struct {
    const char* what;
    std::uint32_t style;
    // In "a range that runs down", lower is 5 and upper 0, so the arrow towards upper sends a
    // delta of -1.
    std::int32_t lower;
    std::int32_t upper;
    const char* text;
    std::vector<int> arrows;          // +1 the arrow towards upper, -1 towards lower
    std::vector<std::string> texts;   // the buddy's text after each click
    std::vector<std::string> seen;    // what the parent saw
  } kCases[] = {
      {"up to the end and back", kShown, 0, 5, "4", {1, 1, -1}, {"5", "5", "4"},
       {"delta 4 1", "scroll 4 5", "scroll 8 5", "scroll 8 5", "delta 5 -1", "scroll 4 4",
        "scroll 8 4"}},
      {"a range that runs down", kShown, 5, 0, "1", {1, 1, -1}, {"0", "0", "1"},
       {"delta 1 -1", "scroll 4 0", "scroll 8 0", "scroll 8 0", "delta 0 1", "scroll 4 1",
        "scroll 8 1"}},
      {"wrapping round", kShown | kUdsWrap, 0, 2, "2", {1, -1}, {"0", "2"},
       {"delta 2 1", "scroll 4 0", "scroll 8 0", "delta 0 -1", "scroll 4 2", "scroll 8 2"}},
      {"no number in the buddy: from the kept position", kShown, 0, 10, "abc", {1}, {"1"},
       {"delta 0 1", "scroll 4 1", "scroll 8 1"}},
      {"a number past the range comes back into it", kShown, 0, 10, "50", {1, -1}, {"10", "9"},
       {"delta 50 1", "scroll 4 10", "scroll 8 10", "delta 10 -1", "scroll 4 9",
        "scroll 8 9"}},
      {"thousands", kShown, 0, 2000, "999", {1, 1}, {"1,000", "1,001"},
       {"delta 999 1", "scroll 4 1000", "scroll 8 1000", "delta 1000 1", "scroll 4 1001",
        "scroll 8 1001"}},
      {"no thousands", kShown | kUdsNoThousands, 0, 2000, "1,500", {1}, {"1"},
       {"delta 0 1", "scroll 4 1", "scroll 8 1"}},
      {"below zero", kShown, -3, 3, "-3", {-1, 1}, {"-3", "-2"},
       {"scroll 8 -3", "delta -3 1", "scroll 4 -2", "scroll 8 -2"}},
      {"the buddy's text left alone", 0, 0, 5, "x", {1, 1}, {"x", "x"},
       {"delta 0 1", "scroll 4 1", "scroll 8 1", "delta 1 1", "scroll 4 2", "scroll 8 2"}},
      {"sideways", kShown | kUdsHorz, 0, 5, "2", {1, -1, -1}, {"3", "2", "1"},
       {"delta 2 1", "hscroll 4 3", "hscroll 8 3", "delta 3 -1", "hscroll 4 2", "hscroll 8 2",
        "delta 2 -1", "hscroll 4 1", "hscroll 8 1"}},
  };
  // Further traces. When "abc" or "1,500" (the latter under kUdsNoThousands) is not read as a
  // number, the step starts from the kept position 0. "50" is reported as read, then clamped to
  // 10. Without kUdsSetBuddyInt the text stays "x", but the kept position still goes 0, 1, 2.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Hwnd updown = MakePair(c.style, c.lower, c.upper, c.text);
    // Only the clicks' messages are compared, not any that came while the pair was being made.
    Seen().clear();
    ASSERT_EQ(c.arrows.size(), c.texts.size());
    for (std::size_t i = 0; i < c.arrows.size(); ++i) {
      Click(updown, c.arrows[i]);
      EXPECT_EQ(GetWindowText(buddy_), c.texts[i]) << "click " << i;
    }
    EXPECT_EQ(Seen(), c.seen);
    // Both are destroyed so the next case's MakePair starts from a fresh pair; buddy_ is
    // overwritten there.
    DestroyWindow(updown);
    DestroyWindow(buddy_);
  }
}

TEST_F(UpDownControlTest, TheParentCanRefuseOrResizeAStep) {
  Hwnd updown = MakePair(kUdsSetBuddyInt, 0, 100, "50");
  // A refused step leaves "50" and sends only the ending scroll message.
  refuse_steps = true;
  Click(updown, 1);
  EXPECT_EQ(GetWindowText(buddy_), "50");
  EXPECT_EQ(Seen(), (std::vector<std::string>{"delta 50 1", "scroll 8 50"}));
  refuse_steps = false;
  // A replaced delta is applied as sent back, even against the arrow: with -10, the up arrow turns
  // 50 into 40.
  replaced_delta = -10;
  Seen().clear();
  Click(updown, 1);
  EXPECT_EQ(GetWindowText(buddy_), "40");
  // 40 plus 1000 is 1040, which is clamped to the upper end, 100.
  replaced_delta = 1000;
  Click(updown, 1);
  EXPECT_EQ(GetWindowText(buddy_), "100") << "a larger step still stops at the end";
  bool error = true;
  // GetPos32 reads the buddy's "100" and writes false through the error pointer, which starts out
  // true so the write is proven.
  EXPECT_EQ(SendMessage(updown, kUdmGetPos32, 0, reinterpret_cast<LParam>(&error)), 100);
  EXPECT_FALSE(error);
}

TEST_F(UpDownControlTest, UpAndDownInTheBuddyStepWithTheArrowKeysStyle) {
  Hwnd updown = MakePair(kUdsSetBuddyInt | kUdsArrowKeys, 0, 9, "3");
  SetFocus(buddy_);
  // With kUdsArrowKeys, Up and Down in the buddy step like clicks: 3, 4, 5, 4.
  Press(buddy_, kVkUp);
  Press(buddy_, kVkUp);
  Press(buddy_, kVkDown);
  EXPECT_EQ(GetWindowText(buddy_), "4");
  EXPECT_EQ(Seen(), (std::vector<std::string>{"delta 3 1", "scroll 4 4", "scroll 8 4",
                                              "delta 4 1", "scroll 4 5", "scroll 8 5",
                                              "delta 5 -1", "scroll 4 4", "scroll 8 4"}));
  // Other keys are the buddy's own.
  SendMessage(buddy_, kEmSetSel, 0, -1);
  // The selection covers the whole text, so typing replaces it with "7".
  Type(buddy_, "7");
  EXPECT_EQ(GetWindowText(buddy_), "7");
  // The step reads the buddy's current text, so Down goes from the typed 7 to 6.
  Press(buddy_, kVkDown);
  EXPECT_EQ(GetWindowText(buddy_), "6");

  // Once the up-down is gone the keys are the buddy's again; the buddy's own procedure is back.
  WindowClass edit_class;
  ASSERT_TRUE(GetClassInfo(kEditClass, &edit_class));
  DestroyWindow(updown);
  // The buddy's procedure is the edit class's again after the up-down is destroyed, so the
  // subclass the keys came through is undone.
  EXPECT_EQ(GetWindowLongPtr(buddy_, kGwlpWndProc),
            reinterpret_cast<LongPtr>(edit_class.window_proc));
  Seen().clear();
  Press(buddy_, kVkUp);
  EXPECT_EQ(GetWindowText(buddy_), "6");
  EXPECT_TRUE(Seen().empty());

  // Without the style the buddy keeps its arrow keys; a buddy that goes first is let go.
  updown = MakePair(kUdsSetBuddyInt, 0, 9, "3");
  // Without kUdsArrowKeys, Up stays with the edit box and "3" is unchanged.
  Press(buddy_, kVkUp);
  EXPECT_EQ(GetWindowText(buddy_), "3");
  DestroyWindow(buddy_);
  // Destroying the buddy first clears the up-down's buddy.
  EXPECT_EQ(SendMessage(updown, kUdmGetBuddy, 0, 0), 0);
  Click(updown, 1);  // steps without a buddy to show it
  // The kept position was 0, since nothing read "3" before the buddy went. A null lparam passes no
  // error flag.
  EXPECT_EQ(SendMessage(updown, kUdmGetPos32, 0, 0), 1);
}

TEST_F(UpDownControlTest, PositionAndBuddyMessages) {
  Hwnd updown = MakePair(kUdsSetBuddyInt, -5, 5, "");
  // SetPos32 returns the previous position, and out-of-range values are clamped: 99 becomes 5 and
  // -99 becomes -5.
  EXPECT_EQ(SendMessage(updown, kUdmSetPos32, 0, 3), 0) << "the previous position";
  EXPECT_EQ(GetWindowText(buddy_), "3");
  EXPECT_EQ(SendMessage(updown, kUdmSetPos32, 0, 99), 3);
  EXPECT_EQ(GetWindowText(buddy_), "5") << "brought into the range";
  EXPECT_EQ(SendMessage(updown, kUdmSetPos32, 0, -99), 5);
  EXPECT_EQ(GetWindowText(buddy_), "-5");

  const struct {
    const char* text;
    std::int32_t position;
    bool error;
  } kReads[] = {{"2", 2, false},   {" -4 ", -4, false}, {"x", -4, true},
                {"6", -4, true},   {"", -4, true},      {"1,0", -4, true},
                {"-0", 0, false}};
  // Each successful read becomes the kept position. Failures return the last good read, -4, and
  // set the error. "6" fails because it lies outside -5 to 5. Spaces around a number are accepted,
  // and "-0" reads as 0.
  for (const auto& read : kReads) {
    SCOPED_TRACE(read.text);
    SetWindowText(buddy_, read.text);
    // The error flag starts as the opposite of the expected value, so each read is proven to write
    // it.
    bool error = !read.error;
    EXPECT_EQ(SendMessage(updown, kUdmGetPos32, 0, reinterpret_cast<LParam>(&error)),
              read.position);
    EXPECT_EQ(error, read.error);
  }

  Hwnd other = CreateWindowEx(0, kEditClass, "", kWsChild, 0, 0, 50, 20, host_, 8);
  // The previous buddy is returned as a handle value.
  EXPECT_EQ(SendMessage(updown, kUdmSetBuddy, HwndToWParam(other), 0), HwndToLParam(buddy_));
  EXPECT_EQ(SendMessage(updown, kUdmGetBuddy, 0, 0), HwndToLParam(other));
  SendMessage(updown, kUdmSetPos32, 0, 1);
  EXPECT_EQ(GetWindowText(other), "1");
  // Only the new buddy shows the position. The old one keeps "-0" from the last read.
  EXPECT_EQ(GetWindowText(buddy_), "-0") << "the old buddy is left as it was";
}

TEST_F(UpDownControlTest, NothingStepsWhileItOrItsParentIsDisabled) {
  Hwnd updown = MakePair(kUdsSetBuddyInt | kUdsArrowKeys, 0, 9, "3");
  EnableWindow(updown, false);
  // While the up-down is disabled, neither a click nor Up in the buddy steps it.
  Click(updown, 1);
  Press(buddy_, kVkUp);
  EnableWindow(updown, true);
  EnableWindow(host_, false);
  // A disabled parent also stops clicks. The text and the record stay untouched until host_ is
  // enabled again.
  Click(updown, 1);
  EXPECT_EQ(GetWindowText(buddy_), "3");
  EXPECT_TRUE(Seen().empty());
  EnableWindow(host_, true);
  Click(updown, 1);
  EXPECT_EQ(GetWindowText(buddy_), "4");
}

TEST_F(UpDownControlTest, AHeldArrowRepeatsUntilItIsLetGo) {
  Hwnd updown = MakePair(kUdsSetBuddyInt, 0, 1000, "0");
  // Only a button-down is posted, so the arrow towards upper is held until the matching up.
  PostInput(updown, kWmLButtonDown, kMkLButton, MakeLParam(kWidth / 2, 2));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Message message;
  // Messages are pumped until the repeats reach "4", with a 10-second limit in case they never
  // come.
  while (GetWindowText(buddy_) != "4" && std::chrono::steady_clock::now() < deadline) {
    if (GetMessage(&message, kNullHwnd, 0, 0) <= 0) break;
    TranslateMessage(message);
    DispatchMessage(message);
  }
  EXPECT_EQ(GetWindowText(buddy_), "4") << "the first step and three repeats";
  PostInput(updown, kWmLButtonUp, 0, MakeLParam(kWidth / 2, 2));
  Pump();
  // Letting go ends with the ending scroll message at the last position.
  EXPECT_EQ(Seen().back(), "scroll 8 4");
  // No timer is left to step again.
  SetTimer(host_, 99, kUpDownFirstRepeatMs + 2 * kUpDownRepeatMs);
  while (GetMessage(&message, kNullHwnd, 0, 0) > 0) {
    DispatchMessage(message);
    // Only host_'s own timer ends the wait; any other message is dispatched.
    if (message.message == kWmTimer && message.hwnd == host_) break;
  }
  KillTimer(host_, 99);
  EXPECT_EQ(GetWindowText(buddy_), "4");
}

}  // namespace
}  // namespace quillan::platform
