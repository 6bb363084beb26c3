// Focus and Tab order, z-order and the frame that styles give a window, timers, a window's own
// storage, and the default handling of what the desktop reports.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/message_log.h"

namespace quillan::platform {
namespace {

using testing::Log;
using testing::LoggedMessage;
using testing::PlatformTest;

using FocusLayoutTest = PlatformTest;

// Keeps the logged entries whose message number is in the list, in the order they were logged, so
// a test can check one kind of traffic while ignoring everything else; an empty list keeps
// nothing.
std::vector<LoggedMessage> Only(std::vector<std::uint32_t> numbers) {
  std::vector<LoggedMessage> kept;
  for (const LoggedMessage& entry : Log().Entries()) {
    if (std::find(numbers.begin(), numbers.end(), entry.message) != numbers.end()) {
      kept.push_back(entry);
    }
  }
  return kept;
}

TEST_F(FocusLayoutTest, FocusMovesWithKillThenSetAndLeavesWithTheWindow) {
  Hwnd top = MakeWindow(kNullHwnd, kWsVisible);
  Hwnd a = MakeWindow(top, kWsVisible);
  Hwnd b = MakeWindow(top, kWsVisible);
  Log().Clear();

  // SetFocus returns the window that had focus before it, so the first call returns null.
  EXPECT_EQ(SetFocus(a), kNullHwnd);
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(SetFocus(b), b) << "no messages when nothing changes";
  // The top-level window is activated before its child gets focus. In the kill message, wparam
  // names the window gaining focus, and in the set message it names the window losing it. The
  // repeated SetFocus(b) adds nothing to this list.
  EXPECT_EQ(Only({kWmSetFocus, kWmKillFocus, kWmActivate}),
            (std::vector<LoggedMessage>{{top, kWmActivate, kWaActive},
                                        {a, kWmSetFocus, 0},
                                        {a, kWmKillFocus, HwndToWParam(b)},
                                        {b, kWmSetFocus, HwndToWParam(a)}}));
  EXPECT_EQ(GetActiveWindow(), top);

  // Destroying the focused window leaves no focus behind, rather than moving it to a sibling or
  // the parent.
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), kNullHwnd);
  // A handle that is not a live window gets null back and does not take focus.
  EXPECT_EQ(SetFocus(HwndFromParam(0x7FFFFFFF)), kNullHwnd);

  // The desktop reports a click into a control as a focus change for the layer to make.
  PostInput(a, kWmDesktopFocus, 0, 0);
  // The posted desktop focus report only takes effect once it is dispatched, so the queue is
  // drained before focus is checked.
  Message message;
  while (PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) DispatchMessage(message);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(FocusLayoutTest, FocusBelongsToTheWindowsThread) {
  Hwnd top = MakeWindow(kNullHwnd, kWsVisible);
  // Called from a thread that does not own the window, SetFocus returns null and leaves the owning
  // thread's focus unset.
  std::thread other([top] { EXPECT_EQ(SetFocus(top), kNullHwnd); });
  other.join();
  EXPECT_EQ(GetFocus(), kNullHwnd);
}

// Children in z-order: first, container, hidden, disabled, no_tab_stop, last. The container has no
// tab stop, but the walk enters it and finds inner. hidden lacks kWsVisible, disabled has
// kWsDisabled, and no_tab_stop lacks kWsTabStop, so all three are skipped.
TEST_F(FocusLayoutTest, TabOrderFollowsZOrderThroughContainersAndSkipsWhatCannotTakeFocus) {
  constexpr std::uint32_t kTab = kWsVisible | kWsTabStop;
  Hwnd top = MakeWindow(kNullHwnd, kWsVisible);
  Hwnd first = MakeWindow(top, kTab);
  Hwnd container = MakeWindow(top, kWsVisible);
  Hwnd inner = MakeWindow(container, kTab);
  Hwnd hidden = MakeWindow(top, kWsTabStop);
  Hwnd disabled = MakeWindow(top, kTab | kWsDisabled);
  Hwnd no_tab_stop = MakeWindow(top, kWsVisible);
  Hwnd last = MakeWindow(top, kTab);
  (void)hidden;
  (void)disabled;
  (void)no_tab_stop;

  EXPECT_EQ(GetNextDlgTabItem(top, kNullHwnd, false), first);
  EXPECT_EQ(GetNextDlgTabItem(top, first, false), inner);
  EXPECT_EQ(GetNextDlgTabItem(top, inner, false), last);
  EXPECT_EQ(GetNextDlgTabItem(top, last, false), first) << "wraps around";
  EXPECT_EQ(GetNextDlgTabItem(top, first, true), last);
  // With no starting window, a backward search starts from the end and finds last.
  EXPECT_EQ(GetNextDlgTabItem(top, kNullHwnd, true), last);

  // Moving a window in z-order moves it in the Tab order.
  ASSERT_TRUE(SetWindowPos(last, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize));
  EXPECT_EQ(GetWindow(top, kGwChild), last);
  EXPECT_EQ(GetNextDlgTabItem(top, last, false), first);
  // Passing first as the insert-after window puts last directly behind it: first, last, container,
  // and so on.
  ASSERT_TRUE(SetWindowPos(last, first, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize));
  EXPECT_EQ(GetWindow(first, kGwHwndNext), last);
  EXPECT_EQ(GetNextDlgTabItem(top, first, false), last);
  // Sending first to the bottom gives last, container, and so on, then first. After inner, the
  // three skipped windows lead on to first.
  ASSERT_TRUE(SetWindowPos(first, kHwndBottom, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize));
  EXPECT_EQ(GetWindow(top, kGwChild), last);
  EXPECT_EQ(GetNextDlgTabItem(top, inner, false), first);
}

TEST_F(FocusLayoutTest, StylesGiveTheClassicFrame) {
  struct Case {
    std::uint32_t style;
    std::uint32_t ex_style;
    Rect insets;
  };
  // Insets are left, top, right, bottom. A thick frame adds one pixel on each side compared with
  // the plain caption frame. A tool window's caption is 18 instead of 22. A vertical scroll bar
  // adds 17 on the right of the client edge: 2 + 17 = 19.
  const Case cases[] = {
      {0, 0, {0, 0, 0, 0}},
      {kWsCaption | kWsSysMenu, 0, {3, 22, 3, 3}},
      {kWsCaption | kWsThickFrame, 0, {4, 23, 4, 4}},
      {kWsCaption, kWsExToolWindow, {3, 18, 3, 3}},
      {kWsChild, kWsExClientEdge, {2, 2, 2, 2}},
      {kWsChild | kWsVScroll, kWsExClientEdge, {2, 2, 19, 2}},
      {kWsChild | kWsBorder, kWsExStaticEdge, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    // The style is printed in hex so a failure shows which case it was.
    EXPECT_EQ(FrameInsets(c.style, c.ex_style), c.insets) << std::hex << c.style;
  }

  // The window of the tool: 418 by 256 with a dialog frame and a caption bar.
  Hwnd top = CreateWindowEx(0, testing::kLoggingClass, "", kWsCaption | kWsSysMenu, 50, 50, 418,
                            256, kNullHwnd, 0);
  Hwnd child = MakeWindow(top);
  MoveWindow(child, 10, 20, 30, 40);
  Rect rect;
  ASSERT_TRUE(GetClientRect(top, &rect));
  // Width 418 - 3 - 3 = 412 and height 256 - 22 - 3 = 231.
  EXPECT_EQ(rect, (Rect{0, 0, 412, 231}));
  ASSERT_TRUE(GetWindowRect(child, &rect));
  // A child's window rect is in screen coordinates. Left 50 + 3 + 10 = 63 and top 50 + 22 + 20 =
  // 92; adding the 30 by 40 size gives 93 and 132.
  EXPECT_EQ(rect, (Rect{63, 92, 93, 132}));
  Rect adjusted{0, 0, 412, 231};
  AdjustWindowRectEx(&adjusted, kWsCaption | kWsSysMenu, 0);
  // AdjustWindowRectEx grows the client rect by the same insets. This is the inverse of the client
  // rect above: 412 + 3 = 415 and 231 + 3 = 234.
  EXPECT_EQ(adjusted, (Rect{-3, -22, 415, 234}));
  DestroyWindow(top);
}

TEST_F(FocusLayoutTest, TimersFireWhenNothingElseWaitsAndStopWhenKilled) {
  Hwnd top = MakeWindow();
  EXPECT_EQ(SetTimer(top, 0, 5), 0u) << "id 0 names no timer";
  ASSERT_EQ(SetTimer(top, 7, 20), 7u);
  PostMessage(top, kWmUser, 1, 0);
  Message message;
  auto start = std::chrono::steady_clock::now();
  // The user message was posted after the timer was set, but it still comes out first.
  ASSERT_EQ(GetMessage(&message, kNullHwnd, 0, 0), 1);
  EXPECT_EQ(message.message, kWmUser) << "a posted message comes before a timer";
  ASSERT_EQ(GetMessage(&message, kNullHwnd, 0, 0), 1);
  EXPECT_EQ(message.message, kWmTimer);
  EXPECT_EQ(message.hwnd, top);
  EXPECT_EQ(message.wparam, 7u);
  // GetMessage blocks until the 20 ms timer is due. One millisecond of slack allows for clock
  // granularity.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
  // Once it has fired, the timer is not due again, so PeekMessage returns false instead of
  // waiting.
  EXPECT_FALSE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) << "not due again yet";

  EXPECT_TRUE(KillTimer(top, 7));
  // Killing an id that is already gone returns false.
  EXPECT_FALSE(KillTimer(top, 7));
  // The sleep is longer than the 20 ms period, so a timer that was still alive would have fired by
  // now.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));

  ASSERT_EQ(SetTimer(top, 8, 1), 8u);
  DestroyWindow(top);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) << "gone with its window";
}

// Counts its own destruction through a counter that the test owns. That counter must outlive the
// window holding the data.
struct CountedData : WindowData {
  explicit CountedData(int* released) : released(released) {}
  ~CountedData() override { ++*released; }
  int* released;
};

TEST_F(FocusLayoutTest, AWindowsOwnStorageOutlivesItsLastMessage) {
  int released = 0;
  Hwnd top = MakeWindow();
  ASSERT_TRUE(SetWindowData(top, std::make_unique<CountedData>(&released)));
  EXPECT_NE(GetWindowDataAs<CountedData>(top), nullptr);
  EXPECT_EQ(GetWindowLongPtr(top, kGwlpUserData), 0) << "the application's slot stays free";
  // Replacing the data destroys the old object right away, so released reaches 1 before the window
  // goes.
  ASSERT_TRUE(SetWindowData(top, std::make_unique<CountedData>(&released)));
  EXPECT_EQ(released, 1);
  DestroyWindow(top);
  // Destroying the window releases the data it still holds.
  EXPECT_EQ(released, 2);
}

TEST_F(FocusLayoutTest, DefaultHandlingOfCharactersCloseRequestsFontsAndMoves) {
  Hwnd top = MakeWindow();
  Log().Clear();
  // A double-byte character from an input method arrives whole and is passed on as two bytes.
  SendMessage(top, kWmImeChar, 0xD6D0, 0);  // "中"
  SendMessage(top, kWmImeChar, 'a', 0);
  EXPECT_EQ(Only({kWmChar}), (std::vector<LoggedMessage>{
                                 {top, kWmChar, 0xD6}, {top, kWmChar, 0xD0}, {top, kWmChar, 'a'}}));

  HFont font = CreateFontIndirect(LogFont{.height = -16, .weight = kFwBold});
  SendMessage(top, kWmSetFont, static_cast<WParam>(font), 0);
  EXPECT_EQ(GetWindowFont(top), font);
  LogFont info;
  ASSERT_TRUE(GetFontInfo(font, &info));
  EXPECT_EQ(info.height, -16);
  ASSERT_TRUE(GetFontInfo(DefaultGuiFont(), &info));
  // Converts the default font's pixel height to points. For example, at 96 pixels per inch a
  // height of -12 gives 12 * 72 / 96 = 9.
  EXPECT_EQ(MulDiv(-info.height, 72, GetScreenDeviceCaps(kLogPixelsY)), 9);
  EXPECT_TRUE(DeleteFont(font));
  // Once the font is deleted, its handle no longer yields font info.
  EXPECT_FALSE(GetFontInfo(font, &info));

  SendMessage(top, kWmDesktopMoved, 70, 80);
  Rect rect;
  ASSERT_TRUE(GetWindowRect(top, &rect));
  // Only the position follows the desktop's move report. The size stays 100 by 50.
  EXPECT_EQ(rect, (Rect{70, 80, 170, 130}));

  Log().Clear();
  PostInput(top, kWmSysCommand, kScClose, 0);
  Message message;
  while (PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) DispatchMessage(message);
  // Dispatching the close command goes through default handling to WM_CLOSE, whose default
  // destroys the window before the queue is empty.
  EXPECT_FALSE(IsWindow(top)) << "a close request ends in WM_CLOSE and the default destroys";
}

TEST_F(FocusLayoutTest, MulDivRoundsAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(MulDiv(9, 96, 72), 12);
  EXPECT_EQ(MulDiv(-9, 96, 72), -12);
  // A result of exactly one half rounds away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  // Division by zero and a quotient outside int range both give -1.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(0x7FFFFFFF, 4, 1), -1);
}

}  // namespace
}  // namespace quillan::platform
