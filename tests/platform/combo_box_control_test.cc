// The combo box: items and their data, sorting and searching, the closed and dropped
// heights, choosing with the keyboard and from the desktop's list as the parent sees it
// (CBN_* notifications), and the field of the editable kinds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/control_fixture.h"

namespace quillan::platform {
namespace {

using testing::ControlTest;

using ComboBoxControlTest = ControlTest;
using Codes = std::vector<std::uint16_t>;
using Range = std::pair<int, int>;

const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";

// Hands SendMessage a pointer into `text`'s buffer, so the string must live until the call
// returns; a temporary built from a literal in the call's argument lasts to the end of that full
// expression.
LParam Text(const std::string& text) { return reinterpret_cast<LParam>(text.c_str()); }

void AddItems(Hwnd combo, const std::vector<std::string>& items) {
  for (const std::string& item : items) SendMessage(combo, kCbAddString, 0, Text(item));
}

// Reads each item by first asking its length in bytes and sizing the buffer one larger for the
// terminating zero; the string is then built up to that zero.
std::vector<std::string> Items(Hwnd combo) {
  std::vector<std::string> items;
  LResult count = SendMessage(combo, kCbGetCount, 0, 0);
  for (LResult index = 0; index < count; ++index) {
    LResult length = SendMessage(combo, kCbGetLbTextLen, index, 0);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    SendMessage(combo, kCbGetLbText, index, reinterpret_cast<LParam>(buffer.data()));
    items.emplace_back(buffer.data());
  }
  return items;
}

LResult Current(Hwnd combo) { return SendMessage(combo, kCbGetCurSel, 0, 0); }

int Height(Hwnd hwnd) {
  Rect rect;
  GetWindowRect(hwnd, &rect);
  return rect.Height();
}

// Both start at -1, so a value the control did not write shows up as -1.
Range EditSel(Hwnd combo) {
  int start = -1;
  int end = -1;
  SendMessage(combo, kCbGetEditSel, reinterpret_cast<WParam>(&start),
              reinterpret_cast<LParam>(&end));
  return {start, end};
}

TEST_F(ComboBoxControlTest, TheWindowHasTheClosedHeightAndRemembersTheDroppedOne) {
  Hwnd list = Create(kComboBoxClass, kCbsDropDownList, "", 160);
  EXPECT_EQ(Height(list), 22) << "item height 16 + 6";
  EXPECT_EQ(SendMessage(list, kCbGetItemHeight, WParam(-1), 0), 16);
  EXPECT_EQ(SendMessage(list, kCbGetItemHeight, 0, 0), 16);
  EXPECT_EQ(Height(Create(kComboBoxClass, kCbsDropDown, "", 160)), 22);
  // A simple box keeps the 160 it was created with, unlike the two kinds above that shrink to 22.
  EXPECT_EQ(Height(Create(kComboBoxClass, kCbsSimple, "", 160)), 160) << "its list always shows";

  // Asking for 200 high leaves the window at 22; the 200 is kept as the dropped height, which the
  // page size at the end of this test uses.
  MoveWindow(list, 5, 5, 150, 200);
  Rect rect;
  GetWindowRect(list, &rect);
  EXPECT_EQ(rect.Width(), 150);
  EXPECT_EQ(rect.Height(), 22);

  // WParam(-1) addresses the field: 20 + 6 gives the 26 checked next.
  EXPECT_EQ(SendMessage(list, kCbSetItemHeight, WParam(-1), 20), 0);
  EXPECT_EQ(Height(list), 26) << "the field's height sets the window's";
  EXPECT_EQ(SendMessage(list, kCbSetItemHeight, 0, 18), 0);
  EXPECT_EQ(SendMessage(list, kCbGetItemHeight, 0, 0), 18);
  EXPECT_EQ(Height(list), 26) << "the list's items do not";
  // A height of 0 is refused with kCbErr.
  EXPECT_EQ(SendMessage(list, kCbSetItemHeight, 0, 0), kCbErr);

  // The dropped height (200) still sets the page: (200 - 26) / 18 = 9 items, 8 per step.
  AddItems(list, std::vector<std::string>(12, "item"));
  Press(list, kVkNext);
  EXPECT_EQ(Current(list), 8);
}

TEST_F(ComboBoxControlTest, ItemsTheirDataAndBadIndexes) {
  Hwnd combo = Create(kComboBoxClass, kCbsDropDownList, "", 160);
  EXPECT_EQ(SendMessage(combo, kCbAddString, 0, Text("one")), 0);
  EXPECT_EQ(SendMessage(combo, kCbAddString, 0, Text("two")), 1);
  // Inserting at 0 goes before one and two, and WParam(-1) appends, giving index 3 of four items.
  EXPECT_EQ(SendMessage(combo, kCbInsertString, 0, Text("zero")), 0);
  EXPECT_EQ(SendMessage(combo, kCbInsertString, WParam(-1), Text(kZhong)), 3);
  EXPECT_TRUE(WasShown(combo, WindowChange::kItems));
  EXPECT_EQ(Items(combo), (std::vector<std::string>{"zero", "one", "two", kZhong}));
  // The length is in bytes: kZhong is one character of two bytes.
  EXPECT_EQ(SendMessage(combo, kCbGetLbTextLen, 3, 0), 2);
  EXPECT_EQ(SendMessage(combo, kCbSetItemData, 2, 0x1234), 1);
  EXPECT_EQ(SendMessage(combo, kCbGetItemData, 2, 0), 0x1234);

  EXPECT_EQ(Current(combo), -1);
  EXPECT_EQ(GetWindowText(combo), "");
  ClearShown();
  EXPECT_EQ(SendMessage(combo, kCbSetCurSel, 2, 0), 2);
  EXPECT_TRUE(WasShown(combo, WindowChange::kCurrentItem));
  EXPECT_EQ(GetWindowText(combo), "two") << "a drop-down list shows the current item's text";
  // Inserting before the current item moves it from index 2 to 3.
  SendMessage(combo, kCbInsertString, 0, Text("first"));
  EXPECT_EQ(Current(combo), 3) << "the current item stays the same item";
  EXPECT_EQ(SendMessage(combo, kCbGetItemData, 3, 0), 0x1234) << "its data goes with it";
  // Deleting returns the count left: five items less one is 4.
  EXPECT_EQ(SendMessage(combo, kCbDeleteString, 0, 0), 4);
  EXPECT_EQ(GetWindowText(combo), "two");
  // After the deletion above the items are zero, one, two, kZhong with the current item at 2, so
  // this removes the current item itself.
  SendMessage(combo, kCbDeleteString, 2, 0);
  EXPECT_EQ(Current(combo), -1) << "the current item was deleted";
  EXPECT_EQ(TakeCodes(combo), Codes{}) << "the program's changes send no notification";

  // Gives a current item so that the bad CB_SETCURSEL below has one to clear.
  SendMessage(combo, kCbSetCurSel, 1, 0);
  struct Bad {
    std::uint32_t message;
    WParam index;
  };
  // Index 9 is past the three items and WParam(-1) is no item; inserting at 9 fails rather than
  // appending.
  const Bad bads[] = {{kCbGetLbTextLen, 9}, {kCbGetLbTextLen, WParam(-1)}, {kCbGetItemData, 9},
                      {kCbSetItemData, 9},  {kCbDeleteString, 9},          {kCbInsertString, 9},
                      {kCbSetCurSel, 9}};
  char buffer[16];
  for (const Bad& bad : bads) {
    EXPECT_EQ(SendMessage(combo, bad.message, bad.index, reinterpret_cast<LParam>(buffer)), kCbErr)
        << std::hex << bad.message;
  }
  EXPECT_EQ(SendMessage(combo, kCbGetLbText, 9, reinterpret_cast<LParam>(buffer)), kCbErr);
  EXPECT_EQ(Current(combo), -1) << "a bad CB_SETCURSEL clears the current item";
  EXPECT_EQ(SendMessage(combo, kCbGetCount, 0, 0), 3);

  SendMessage(combo, kCbResetContent, 0, 0);
  EXPECT_EQ(SendMessage(combo, kCbGetCount, 0, 0), 0);
}

TEST_F(ComboBoxControlTest, SortedItemsIgnoreTheCaseOfAsciiLettersOnly) {
  Hwnd combo = Create(kComboBoxClass, kCbsDropDownList | kCbsSort, "", 160);
  struct Add {
    std::string text;
    LResult index;
  };
  // Trace from the single item b: A sorts before b at 0; kZhong, whose lead byte is above every
  // ASCII byte, goes last at 2; a ties with A when case is ignored and lands after it at 1; C goes
  // after b at 3; the 0x81 pair has a lower lead byte than kZhong, so it lands just before it at
  // 4.
  const Add adds[] = {{"A", 0}, {kZhong, 2}, {"a", 1}, {"C", 3}, {"\x81\x41", 4}};
  EXPECT_EQ(SendMessage(combo, kCbAddString, 0, Text("b")), 0);
  // Makes b current so the check below shows the current item follows it as sorting moves it to
  // index 2.
  SendMessage(combo, kCbSetCurSel, 0, 0);
  for (const Add& add : adds) {
    EXPECT_EQ(SendMessage(combo, kCbAddString, 0, Text(add.text)), add.index) << add.text;
  }
  EXPECT_EQ(Items(combo), (std::vector<std::string>{"A", "a", "b", "C", "\x81\x41", kZhong}))
      << "equal items keep the order they came in";
  EXPECT_EQ(GetWindowText(combo), "b");
  // Even in a sorted box CB_INSERTSTRING puts z at the index given.
  EXPECT_EQ(SendMessage(combo, kCbInsertString, 0, Text("z")), 0) << "inserting does not sort";
}

TEST_F(ComboBoxControlTest, FindingItems) {
  Hwnd combo = Create(kComboBoxClass, kCbsDropDownList, "", 160);
  AddItems(combo, {"Blowfish", "blue", "Cast128", "x\x81\x61", kZhong + kWen});
  struct Case {
    LParam start;
    std::string text;
    bool exact;
    LResult expected;
  };
  const Case cases[] = {
      {-1, "bl", false, 0},             // a prefix, from the first item
      {0, "bl", false, 1},              // after the start
      {1, "BL", false, 0},              // wrapping around, in any case
      {-1, "BLUE", true, 1},            // the whole text, in any case
      {-1, "blu", true, kCbErr},        // a prefix is no exact match
      {-1, "X\x81\x61", true, 3},       // double-byte characters compare whole
      {-1, "X\x81\x41", true, kCbErr},  // and a trail byte is no letter
      {-1, kZhong, false, 4},           // a double-byte prefix
      {-1, "", false, 0},               // the empty prefix matches every item
      {99, "c", false, 2},              // a bad start searches the whole list
      {-1, "zzz", false, kCbErr},       // nothing matches
  };
  // The start is cast to WParam, so -1 arrives as an all-ones value, which the cases expect to
  // search from the first item.
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(combo, c.exact ? kCbFindStringExact : kCbFindString,
                          static_cast<WParam>(c.start), Text(c.text)),
              c.expected)
        << c.start << " " << c.text;
  }
  // CB_SELECTSTRING finds the prefix ca in Cast128 ignoring case and makes it current; a failed
  // search keeps the current item, and neither sends a notification.
  EXPECT_EQ(SendMessage(combo, kCbSelectString, WParam(-1), Text("ca")), 2);
  EXPECT_EQ(Current(combo), 2);
  EXPECT_EQ(SendMessage(combo, kCbSelectString, WParam(-1), Text("zz")), kCbErr);
  EXPECT_EQ(Current(combo), 2);
  EXPECT_EQ(TakeCodes(combo), Codes{});
}

TEST_F(ComboBoxControlTest, KeysMoveTheCurrentItem) {
  Hwnd combo = Create(kComboBoxClass, kCbsDropDownList, "", 160);
  AddItems(combo, {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9", "i10", "i11"});
  struct Step {
    std::uint32_t key;
    LResult current;
  };
  // A page of the 160 high list shows (160 - 22) / 16 = 8 items and moves by 7.
  const Step steps[] = {{kVkDown, 0},  {kVkDown, 1},  {kVkRight, 2}, {kVkLeft, 1},
                        {kVkUp, 0},    {kVkUp, 0},    {kVkNext, 7},  {kVkNext, 11},
                        {kVkNext, 11}, {kVkPrior, 4}, {kVkEnd, 11},  {kVkHome, 0}};
  // Starts at -1, no current item, so the first Down lands on 0; Next from 0 moves by 7 to 7, then
  // 14 is clamped to 11, and Prior from 11 gives 4. A step expects CBN_SELCHANGE only when the
  // current item changed, so Up at 0 and Next at 11 must stay silent.
  LResult before = Current(combo);
  for (const Step& step : steps) {
    Press(combo, step.key);
    EXPECT_EQ(Current(combo), step.current) << "key 0x" << std::hex << step.key;
    EXPECT_EQ(TakeCodes(combo), step.current == before ? Codes{} : Codes{kCbnSelChange})
        << "key 0x" << std::hex << step.key;
    before = step.current;
  }
  EXPECT_EQ(GetWindowText(combo), "i0");
  EXPECT_EQ(SendMessage(combo, kWmGetDlgCode, 0, 0), kDlgcWantArrows | kDlgcWantChars);
}

TEST_F(ComboBoxControlTest, ATypedCharacterSelectsTheNextItemStartingWithIt) {
  Hwnd combo = Create(kComboBoxClass, kCbsDropDownList, "", 160);
  AddItems(combo, {"apple", "Banana", "cherry", "clementine", kZhong + kWen, kWen});
  struct Step {
    std::string typed;
    LResult current;
  };
  // From no item, c finds cherry at 2, c again the next item starting with c at 3, C wraps back to
  // 2 ignoring case; kZhong matches the item starting with it at 4, z matches nothing and leaves
  // 4, and Backspace changes nothing.
  const Step steps[] = {{"c", 2},    {"c", 3}, {"C", 2},  {"b", 1},
                        {kZhong, 4}, {"z", 4}, {kWen, 5}, {"\x08", 5}};
  LResult before = Current(combo);
  for (const Step& step : steps) {
    Type(combo, step.typed);
    EXPECT_EQ(Current(combo), step.current) << step.typed;
    EXPECT_EQ(TakeCodes(combo), step.current == before ? Codes{} : Codes{kCbnSelChange})
        << step.typed;
    before = step.current;
  }
}

TEST_F(ComboBoxControlTest, OpeningClosingAndChoosingFromTheList) {
  Hwnd combo = Create(kComboBoxClass, kCbsDropDownList, "", 160);
  AddItems(combo, {"a", "b", "c"});
  SendMessage(combo, kCbSetCurSel, 0, 0);
  SetFocus(combo);
  EXPECT_EQ(TakeCodes(combo), Codes{kCbnSetFocus});

  // Posts a desktop message as input and pumps it through the message loop, the way the back end's
  // own events arrive.
  auto desktop = [&](std::uint32_t message, WParam wparam) {
    return [=] {
      PostInput(combo, message, wparam, 0);
      Pump();
    };
  };
  // Captures `this` because Press is a fixture member.
  auto key = [&](std::uint32_t virtual_key, std::uint32_t modifiers = 0) {
    return [=, this] { Press(combo, virtual_key, modifiers); };
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    Codes codes;
    bool dropped;
    LResult current;
  };
  // Each step is checked for its exact notifications, the dropped state and the current item;
  // choosing while closed sends CBN_SELCHANGE and CBN_SELENDOK but no CBN_CLOSEUP, since nothing
  // was dropped, and an index past the three items is ignored.
  const Step steps[] = {
      {"F4", key(kVkF4), {kCbnDropDown}, true, 0},
      {"F4 again", key(kVkF4), {kCbnSelEndOk, kCbnCloseUp}, false, 0},
      {"Alt+Down", key(kVkDown, headless::kModAlt), {kCbnDropDown}, true, 0},
      {"Down in the list", key(kVkDown), {kCbnSelChange}, true, 1},
      {"Escape", key(kVkEscape), {kCbnSelEndCancel, kCbnCloseUp}, false, 1},
      {"Alt+Up", key(kVkUp, headless::kModAlt), {kCbnDropDown}, true, 1},
      {"Enter", key(kVkReturn), {kCbnSelEndOk, kCbnCloseUp}, false, 1},
      {"Enter while closed", key(kVkReturn), {}, false, 1},
      {"desktop opens", desktop(kWmDesktopDropDown, 1), {kCbnDropDown}, true, 1},
      {"desktop chooses",
       desktop(kWmDesktopChooseItem, 2),
       {kCbnSelChange, kCbnSelEndOk, kCbnCloseUp},
       false,
       2},
      {"desktop closes a closed list", desktop(kWmDesktopDropDown, 0), {}, false, 2},
      {"desktop chooses while closed",
       desktop(kWmDesktopChooseItem, 0),
       {kCbnSelChange, kCbnSelEndOk},
       false,
       0},
      {"desktop chooses no item", desktop(kWmDesktopChooseItem, 9), {}, false, 0},
      {"desktop opens again", desktop(kWmDesktopDropDown, 1), {kCbnDropDown}, true, 0},
      {"desktop closes", desktop(kWmDesktopDropDown, 0), {kCbnSelEndCancel, kCbnCloseUp}, false, 0},
      {"CB_SHOWDROPDOWN",
       [&] { SendMessage(combo, kCbShowDropDown, 1, 0); },
       {kCbnDropDown},
       true,
       0},
      {"losing the focus",
       [&] { SetFocus(parent()); },
       {kCbnSelEndCancel, kCbnCloseUp, kCbnKillFocus},
       false,
       0},
  };
  for (const Step& step : steps) {
    // Cleared per step so that the kDropDown check below sees only what this step showed.
    ClearShown();
    step.act();
    EXPECT_EQ(TakeCodes(combo), step.codes) << step.name;
    EXPECT_EQ(SendMessage(combo, kCbGetDroppedState, 0, 0), step.dropped ? 1 : 0) << step.name;
    EXPECT_EQ(Current(combo), step.current) << step.name;
    if (!step.codes.empty() && step.codes.front() == kCbnDropDown) {
      EXPECT_TRUE(WasShown(combo, WindowChange::kDropDown)) << step.name;
    }
  }

  // A simple box's list always shows, so F4 and CB_SHOWDROPDOWN drop nothing and notify nothing.
  Hwnd simple = Create(kComboBoxClass, kCbsSimple, "", 160);
  Press(simple, kVkF4);
  SendMessage(simple, kCbShowDropDown, 1, 0);
  EXPECT_EQ(SendMessage(simple, kCbGetDroppedState, 0, 0), 0) << "nothing to drop";
  EXPECT_EQ(TakeCodes(simple), Codes{});
}

TEST_F(ComboBoxControlTest, TheEditableKindsKeepAFieldText) {
  Hwnd combo = Create(kComboBoxClass, kCbsDropDown, "start", 160);
  AddItems(combo, {kZhong + kWen, "abc"});
  EXPECT_EQ(GetWindowText(combo), "start");
  // Setting the text is the program's change: caret at 0 and no notification.
  EXPECT_TRUE(SetWindowText(combo, "ab"));
  EXPECT_EQ(EditSel(combo), Range(0, 0));
  EXPECT_EQ(TakeCodes(combo), Codes{});

  // Typed at caret 0 before ab: two characters, one of them double-byte, so two CBN_EDITUPDATE,
  // CBN_EDITCHANGE pairs.
  Type(combo, "c" + kZhong);
  EXPECT_EQ(GetWindowText(combo), "c" + kZhong + "ab");
  EXPECT_EQ(TakeCodes(combo),
            (Codes{kCbnEditUpdate, kCbnEditChange, kCbnEditUpdate, kCbnEditChange}));
  // 0xFFFF as end is clamped to the field's 5 bytes: 1 for c, 2 for kZhong, 2 for ab.
  EXPECT_EQ(SendMessage(combo, kCbSetEditSel, 0, MakeLParam(0, 0xFFFF)), 1);
  EXPECT_EQ(EditSel(combo), Range(0, 5));
  SendMessage(combo, kCbSetEditSel, 0, MakeLParam(2, 2));
  EXPECT_EQ(EditSel(combo), Range(1, 1)) << "inside 中: its start";
  // The caret at 3 sits just after kZhong, so Backspace removes both its bytes.
  SendMessage(combo, kCbSetEditSel, 0, MakeLParam(3, 3));
  Press(combo, kVkBack);
  EXPECT_EQ(GetWindowText(combo), "cab") << "Backspace takes the whole character";

  // The field already holds 3 bytes, so the limit of 3 refuses the typed x with one beep.
  SendMessage(combo, kCbLimitText, 3, 0);
  int beeps = automation().Beeps();
  Type(combo, "x");
  EXPECT_EQ(GetWindowText(combo), "cab");
  EXPECT_EQ(automation().Beeps(), beeps + 1);

  // Choosing an item puts its text in the field, selected; arrows left and right then move
  // in the field, up and down through the items.
  TakeCodes(combo);
  SendMessage(combo, kCbSetCurSel, 0, 0);
  EXPECT_EQ(GetWindowText(combo), kZhong + kWen);
  EXPECT_EQ(EditSel(combo), Range(0, 4));
  // From the item's text selected 0 to 4, Left collapses the selection and steps the caret back
  // one double-byte character to 2.
  Press(combo, kVkLeft);
  EXPECT_EQ(EditSel(combo), Range(2, 2));
  Press(combo, kVkHome);
  EXPECT_EQ(EditSel(combo), Range(0, 0));
  // Down moves to item 1, whose text replaces the field, and it is the only step since the codes
  // were taken that notifies.
  Press(combo, kVkDown);
  EXPECT_EQ(GetWindowText(combo), "abc");
  EXPECT_EQ(TakeCodes(combo), Codes{kCbnSelChange});

  // Resetting the items also empties the field.
  SendMessage(combo, kCbResetContent, 0, 0);
  EXPECT_EQ(GetWindowText(combo), "");

  Hwnd list = Create(kComboBoxClass, kCbsDropDownList, "", 160);
  AddItems(list, {"only"});
  SendMessage(list, kCbSetCurSel, 0, 0);
  // A drop-down list has no field: selection messages and WM_SETTEXT fail with kCbErr and the
  // shown text stays the current item's.
  EXPECT_EQ(SendMessage(list, kCbSetEditSel, 0, 0), kCbErr);
  EXPECT_EQ(SendMessage(list, kCbGetEditSel, 0, 0), kCbErr);
  EXPECT_EQ(SendMessage(list, kWmSetText, 0, Text("other")), kCbErr);
  EXPECT_EQ(GetWindowText(list), "only");
}

}  // namespace
}  // namespace quillan::platform
