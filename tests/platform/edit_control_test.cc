// The edit control as a user drives it (typing GBK text, keys, the clipboard) and as its
// parent sees it (EN_* notifications): double-byte characters are never split, styles refuse
// what they must, undo, limits and selection messages.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/control_fixture.h"

namespace quillan::platform {
namespace {

using testing::ControlTest;
using testing::kControlId;
using testing::Notices;

using EditControlTest = ControlTest;
using Range = std::pair<int, int>;
using Codes = std::vector<std::uint16_t>;

// GBK: 中 文 啊, the punctuation mark “ (whose lead byte could also be a trail byte), and two
// characters whose trail bytes are the ASCII letters 'A' and 'a'.
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";
const std::string kA = "\xB0\xA1";
const std::string kQuote = "\xA1\xB0";
const std::string kTrailUpperA = "\x81\x41";
const std::string kTrailLowerA = "\x81\x61";

// Each user edit yields EN_UPDATE then EN_CHANGE, so Edited(2) is EN_UPDATE, EN_CHANGE, EN_UPDATE,
// EN_CHANGE.
Codes Edited(int times) {
  Codes codes;
  for (int i = 0; i < times; ++i) codes.insert(codes.end(), {kEnUpdate, kEnChange});
  return codes;
}

// Both start at -1 so a value the control did not write stays visible; start and end arrive
// through the pointers.
Range Sel(Hwnd edit) {
  int start = -1;
  int end = -1;
  SendMessage(edit, kEmGetSel, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
  return {start, end};
}

// The anchor goes in wparam, the caret in lparam; the cases below pass negative values for both.
void SetSel(Hwnd edit, LParam anchor, LParam caret) {
  SendMessage(edit, kEmSetSel, static_cast<WParam>(anchor), caret);
}

std::uint32_t StyleOf(Hwnd hwnd) {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle));
}

TEST_F(EditControlTest, TypingInsertsAtTheCaretAndNotifiesEachEdit) {
  Hwnd edit = Create(kEditClass, 0, "start");
  EXPECT_EQ(GetWindowText(edit), "start") << "the creation text is the first content";
  SetWindowText(edit, "");
  // ab, the two bytes of kZhong and c make 5 bytes and 4 characters: the caret ends at 5 and four
  // pairs of notifications follow.
  Type(edit, "ab" + kZhong + "c");
  EXPECT_EQ(GetWindowText(edit), "ab" + kZhong + "c");
  EXPECT_EQ(Sel(edit), Range(5, 5));
  EXPECT_EQ(TakeCodes(edit), Edited(4)) << "one EN_UPDATE, EN_CHANGE pair per character";
  EXPECT_EQ(SendMessage(edit, kEmGetModify, 0, 0), 1);
  EXPECT_TRUE(WasShown(edit, WindowChange::kText));

  SetSel(edit, 1, 1);
  // Inserted at byte 1, kWen shifts the rest to give 7 bytes.
  Type(edit, kWen);
  EXPECT_EQ(GetWindowText(edit), "a" + kWen + "b" + kZhong + "c");
  EXPECT_EQ(GetWindowTextLength(edit), 7);

  // Setting the text is the program's own change: caret at 0, no notification, not modified,
  // nothing to undo.
  TakeCodes(edit);
  ClearShown();
  EXPECT_TRUE(SetWindowText(edit, "new"));
  EXPECT_EQ(Sel(edit), Range(0, 0));
  EXPECT_EQ(TakeCodes(edit), Codes{});
  EXPECT_EQ(SendMessage(edit, kEmGetModify, 0, 0), 0);
  EXPECT_EQ(SendMessage(edit, kEmCanUndo, 0, 0), 0);
  EXPECT_TRUE(WasShown(edit, WindowChange::kText));
  EXPECT_TRUE(WasShown(edit, WindowChange::kSelection));
  SendMessage(edit, kEmSetModify, 1, 0);
  EXPECT_EQ(SendMessage(edit, kEmGetModify, 0, 0), 1);
}

// "a啊“b": the characters start at 0, 1, 3 and 5; byte 3 (0xA1) is a lead byte preceded by
// another 0xA1, so only walking from the start of the line tells that 3 starts a character.
const std::string kMixed = "a" + kA + kQuote + "b";

TEST_F(EditControlTest, CaretKeysMoveByWholeCharacters) {
  Hwnd edit = Create(kEditClass, 0, kMixed.c_str());
  std::vector<int> rights;
  for (int i = 0; i < 5; ++i) {
    Press(edit, kVkRight);
    rights.push_back(Sel(edit).second);
  }
  EXPECT_EQ(rights, (std::vector<int>{1, 3, 5, 6, 6}));
  std::vector<int> lefts;
  for (int i = 0; i < 5; ++i) {
    Press(edit, kVkLeft);
    lefts.push_back(Sel(edit).second);
  }
  EXPECT_EQ(lefts, (std::vector<int>{5, 3, 1, 0, 0}));

  // Shift extends from the anchor, by characters; typing replaces the selection.
  Press(edit, kVkRight, headless::kModShift);
  Press(edit, kVkRight, headless::kModShift);
  EXPECT_EQ(Sel(edit), Range(0, 3));
  Press(edit, kVkLeft, headless::kModShift);
  EXPECT_EQ(Sel(edit), Range(0, 1));
  Type(edit, "X");
  EXPECT_EQ(GetWindowText(edit), "X" + kA + kQuote + "b");
  // After typing, caret and anchor are at 1; Shift+End keeps 1 as anchor and moves to the end at
  // 6.
  Press(edit, kVkEnd, headless::kModShift);
  EXPECT_EQ(Sel(edit), Range(1, 6));
  Press(edit, kVkHome);
  EXPECT_EQ(Sel(edit), Range(0, 0));
}

TEST_F(EditControlTest, SetSelClampsAndSnapsToCharacterStarts) {
  Hwnd edit = Create(kEditClass, 0, kMixed.c_str());
  struct Case {
    LParam anchor;
    LParam caret;
    Range expected;
  };
  const Case cases[] = {
      {0, -1, {0, 6}},   // -1: to the end
      {2, 2, {1, 1}},    // inside 啊: its start
      {3, 3, {3, 3}},    // the start of “ stays
      {4, 2, {1, 3}},    // both snapped; read back in order
      {100, 0, {0, 6}},  // clamped
      {1, -7, {1, 6}},   // any negative caret is past the end
  };
  for (const Case& c : cases) {
    SetSel(edit, c.anchor, c.caret);
    EXPECT_EQ(Sel(edit), c.expected) << c.anchor << ", " << c.caret;
  }
  SetSel(edit, 1, 3);
  // Without pointers EM_GETSEL packs start and end into its result.
  EXPECT_EQ(SendMessage(edit, kEmGetSel, 0, 0), MakeLParam(1, 3));
  // The caret argument 0 is not used: the selection collapses onto the caret left at 3 by the call
  // above.
  SetSel(edit, -1, 0);
  EXPECT_EQ(Sel(edit), Range(3, 3)) << "anchor -1 removes the selection at the caret";

  // The desktop's report of a mouse selection is taken the same way.
  ClearShown();
  // Same numbers as the case with anchor 4 and caret 2, with the same snapped result.
  PostInput(edit, kWmDesktopSelect, 4, 2);
  Pump();
  EXPECT_EQ(Sel(edit), Range(1, 3));
  EXPECT_TRUE(WasShown(edit, WindowChange::kSelection));
  EXPECT_EQ(TakeCodes(edit), Codes{});
}

TEST_F(EditControlTest, BackspaceAndDeleteRemoveWholeCharacters) {
  Hwnd edit = Create(kEditClass, 0, (kZhong + "a" + kWen).c_str());
  // The text is kZhong, a, kWen (5 bytes); from 5 Backspace removes kWen, then a, then kZhong, and
  // the fourth press finds nothing.
  SetSel(edit, 5, 5);
  std::vector<std::string> after_backspace;
  for (int i = 0; i < 4; ++i) {
    Press(edit, kVkBack);
    after_backspace.push_back(GetWindowText(edit));
  }
  EXPECT_EQ(after_backspace, (std::vector<std::string>{kZhong + "a", kZhong, "", ""}));
  EXPECT_EQ(TakeCodes(edit), Edited(3)) << "nothing left to delete: no notification";

  SetWindowText(edit, kZhong + kWen + "x");
  // SetWindowText left the caret at 0, so Delete takes the whole of kZhong.
  Press(edit, kVkDelete);
  EXPECT_EQ(GetWindowText(edit), kWen + "x");
  SetSel(edit, 1, 2);  // inside 文 and before x: snaps to 0..2
  Press(edit, kVkDelete);
  EXPECT_EQ(GetWindowText(edit), "x");
}

TEST_F(EditControlTest, ALeadByteWaitsForItsTrailByte) {
  Hwnd edit = Create(kEditClass, 0);
  // x goes in; the lead byte 0xD6 is held until its trail byte comes.
  Type(edit, "x\xD6");
  EXPECT_EQ(GetWindowText(edit), "x");
  EXPECT_EQ(TakeCodes(edit), Edited(1)) << "the lead byte alone changes nothing";
  // The character 1 is 0x31, below 0x40, the smallest trail byte in the pair rule of
  // CharacterStarts.
  Type(edit, "1");  // not a trail byte: the broken pair is dropped
  EXPECT_EQ(GetWindowText(edit), "x1");
  Type(edit, "\xD6");
  SetSel(edit, 0, 0);  // a caret move drops a waiting lead byte too
  Type(edit, "a");
  EXPECT_EQ(GetWindowText(edit), "ax1");

  // An input method delivers a whole character.
  SetSel(edit, 0, -1);
  // All of ax1 is selected, so the IME character replaces it; its word holds the lead byte high
  // and the trail byte low, 0xD6D0 giving kZhong.
  PostInput(edit, kWmImeChar, 0xD6D0, 0);
  PostInput(edit, kWmImeChar, 0x4141, 0);  // not a double-byte character: dropped
  Pump();
  EXPECT_EQ(GetWindowText(edit), kZhong);
}

TEST_F(EditControlTest, EnterAndTabEditOnlyAMultiLineBox) {
  Hwnd single = Create(kEditClass, 0);
  // A single-line box drops the typed carriage return and tab without inserting anything for them.
  Type(single, "ab\r\tc");
  EXPECT_EQ(GetWindowText(single), "abc");
  EXPECT_EQ(SendMessage(single, kWmGetDlgCode, 0, 0),
            kDlgcHasSetSel | kDlgcWantChars | kDlgcWantArrows);

  Hwnd multi = Create(kEditClass, kEsMultiLine);
  // Each typed carriage return becomes a line break, giving ab and a break (0-3), kZhong kWen
  // (4-7), a break (8-9) and the tab at 10: 11 bytes in 3 lines.
  Type(multi, "ab\r" + kZhong + kWen + "\r\t");
  EXPECT_EQ(GetWindowText(multi), "ab\r\n" + kZhong + kWen + "\r\n\t");
  EXPECT_EQ(SendMessage(multi, kWmGetDlgCode, 0, 0),
            kDlgcHasSetSel | kDlgcWantChars | kDlgcWantArrows | kDlgcWantAllKeys);
  EXPECT_EQ(SendMessage(multi, kEmGetLineCount, 0, 0), 3);
  struct LineCase {
    std::uint32_t message;
    WParam wparam;
    LResult expected;
  };
  const LineCase cases[] = {
      {kEmLineIndex, 1, 4},    {kEmLineIndex, 2, 10},    {kEmLineIndex, 3, -1},
      {kEmLineLength, 5, 4},   {kEmLineLength, 2, 2},    {kEmLineFromChar, 3, 0},
      {kEmLineFromChar, 4, 1}, {kEmLineFromChar, 11, 2}, {kEmLineIndex, WParam(-1), 10},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(SendMessage(multi, c.message, c.wparam, 0), c.expected)
        << std::hex << c.message << std::dec << " " << c.wparam;
  }
}

TEST_F(EditControlTest, MultiLineKeysStepOverLineBreaksAndKeepTheColumn) {
  // Lines "abcd" (0-4), "中文" (6-10), "x" (12-13).
  Hwnd edit = Create(kEditClass, kEsMultiLine, ("abcd\r\n" + kZhong + kWen + "\r\nx").c_str());
  SetSel(edit, 3, 3);
  struct Step {
    std::uint32_t key;
    std::uint32_t modifiers;
    int caret;
  };
  const Step steps[] = {
      {kVkDown, 0, 8},   // column 3 falls inside 文: its start
      {kVkDown, 0, 13},  // column 2 on the short last line: its end
      {kVkDown, 0, 13},  // no line below
      {kVkUp, 0, 6},     // column 1 falls inside 中
      {kVkLeft, 0, 4},   // over the line break to the end of the line above
      {kVkRight, 0, 6},  // and back
      {kVkEnd, 0, 10},
      {kVkHome, 0, 6},
      {kVkUp, 0, 0},
      {kVkUp, 0, 0},
      {kVkEnd, headless::kModControl, 13},
      {kVkHome, headless::kModControl, 0},
  };
  for (const Step& step : steps) {
    Press(edit, step.key, step.modifiers);
    EXPECT_EQ(Sel(edit), Range(step.caret, step.caret)) << "key 0x" << std::hex << step.key;
  }
  // Byte 5 is the second byte of the first line break, so the caret goes back to 4.
  SetSel(edit, 5, 5);
  EXPECT_EQ(Sel(edit), Range(4, 4)) << "never between \\r and \\n";

  // A desktop that wraps lines decides where Up and Down land (snapped to a character).
  driver().line_move_answer = 9;
  Press(edit, kVkDown);
  EXPECT_EQ(Sel(edit), Range(8, 8));

  // At 6, the start of the second line, Backspace removes both bytes of the line break together.
  SetSel(edit, 6, 6);
  Press(edit, kVkBack);
  EXPECT_EQ(GetWindowText(edit), "abcd" + kZhong + kWen + "\r\nx") << "the break goes whole";
}

TEST_F(EditControlTest, ControlArrowsMoveByWords) {
  // "ab 中文  cd": words start at 0, 3 and 9; the text ends at 11.
  Hwnd edit = Create(kEditClass, 0, ("ab " + kZhong + kWen + "  cd").c_str());
  // Forward stops at the end 11 and stays there; backward walks the same word starts down to 0 and
  // stays there.
  std::vector<int> forward;
  for (int i = 0; i < 4; ++i) {
    Press(edit, kVkRight, headless::kModControl);
    forward.push_back(Sel(edit).second);
  }
  EXPECT_EQ(forward, (std::vector<int>{3, 9, 11, 11}));
  std::vector<int> backward;
  for (int i = 0; i < 4; ++i) {
    Press(edit, kVkLeft, headless::kModControl);
    backward.push_back(Sel(edit).second);
  }
  EXPECT_EQ(backward, (std::vector<int>{9, 3, 0, 0}));
}

TEST_F(EditControlTest, ReadOnlyRefusesEveryChangeWithABeepButSelectsAndCopies) {
  const std::string text = kZhong + kWen + "ab";
  Hwnd edit = Create(kEditClass, kEsReadOnly, text.c_str());
  automation().SetClipboardText("clip");
  struct Attempt {
    const char* name;
    std::function<void()> act;
  };
  const Attempt attempts[] = {
      {"typing", [&] { Type(edit, "x"); }},
      {"double-byte typing", [&] { Type(edit, kZhong); }},
      {"Backspace", [&] { Press(edit, kVkBack); }},
      {"Delete", [&] { Press(edit, kVkDelete); }},
      {"Shift+Delete", [&] { Press(edit, kVkDelete, headless::kModShift); }},
      {"Ctrl+V", [&] { Press(edit, 'V', headless::kModControl); }},
      {"Ctrl+X", [&] { Press(edit, 'X', headless::kModControl); }},
      {"Ctrl+Z", [&] { Press(edit, 'Z', headless::kModControl); }},
      {"WM_PASTE", [&] { SendMessage(edit, kWmPaste, 0, 0); }},
      {"WM_CLEAR", [&] { SendMessage(edit, kWmClear, 0, 0); }},
  };
  for (const Attempt& attempt : attempts) {
    // Everything is selected first, so any accepted change would alter the text; each attempt must
    // beep exactly once and notify nothing.
    SetSel(edit, 0, -1);
    int beeps = automation().Beeps();
    attempt.act();
    EXPECT_EQ(automation().Beeps(), beeps + 1) << attempt.name;
    EXPECT_EQ(GetWindowText(edit), text) << attempt.name;
    EXPECT_EQ(TakeCodes(edit), Codes{}) << attempt.name;
  }
  // Ctrl+X beeped without copying, so the clipboard keeps clip.
  EXPECT_EQ(automation().ClipboardText(), "clip");

  SetSel(edit, 0, 0);
  // Ctrl+A selects all 6 bytes and Ctrl+C copies them without a beep; both are allowed in a
  // read-only box.
  Press(edit, 'A', headless::kModControl);
  EXPECT_EQ(Sel(edit), Range(0, 6));
  int beeps = automation().Beeps();
  Press(edit, 'C', headless::kModControl);
  EXPECT_EQ(automation().ClipboardText(), text);
  EXPECT_EQ(automation().Beeps(), beeps);

  // The read-only style refuses the user, not the program's SetWindowText; EM_SETREADONLY with 0
  // clears the style and tells the back end.
  EXPECT_TRUE(SetWindowText(edit, "set by the program"));
  EXPECT_EQ(SendMessage(edit, kEmSetReadOnly, 0, 0), 1);
  EXPECT_EQ(StyleOf(edit) & kEsReadOnly, 0u);
  EXPECT_TRUE(WasShown(edit, WindowChange::kStyle));
  SetSel(edit, 0, -1);
  Type(edit, "y");
  EXPECT_EQ(GetWindowText(edit), "y");
  SendMessage(edit, kEmSetReadOnly, 1, 0);
  EXPECT_NE(StyleOf(edit) & kEsReadOnly, 0u);
}

TEST_F(EditControlTest, APasswordNeverLeavesThroughTheClipboard) {
  Hwnd edit = Create(kEditClass, kEsPassword, "secret");
  EXPECT_EQ(SendMessage(edit, kEmGetPasswordChar, 0, 0), '*');
  automation().SetClipboardText("before");
  Press(edit, 'A', headless::kModControl);
  // None of the copy or cut routes, by key or by message, reaches the clipboard or changes the
  // text.
  Press(edit, 'C', headless::kModControl);
  Press(edit, 'X', headless::kModControl);
  Press(edit, kVkInsert, headless::kModControl);
  Press(edit, kVkDelete, headless::kModShift);
  SendMessage(edit, kWmCopy, 0, 0);
  SendMessage(edit, kWmCut, 0, 0);
  EXPECT_EQ(automation().ClipboardText(), "before");
  EXPECT_EQ(GetWindowText(edit), "secret");
  EXPECT_EQ(TakeCodes(edit), Codes{});

  ClearShown();
  SendMessage(edit, kEmSetPasswordChar, '#', 0);
  EXPECT_EQ(SendMessage(edit, kEmGetPasswordChar, 0, 0), '#');
  EXPECT_TRUE(WasShown(edit, WindowChange::kPasswordChar));
  // A password character of 0 clears kEsPassword, after which WM_COPY copies the text selected
  // earlier by Ctrl+A.
  SendMessage(edit, kEmSetPasswordChar, 0, 0);
  EXPECT_EQ(StyleOf(edit) & kEsPassword, 0u) << "no character: the text shows";
  SendMessage(edit, kWmCopy, 0, 0);
  EXPECT_EQ(automation().ClipboardText(), "secret");
}

TEST_F(EditControlTest, ClipboardCommandsAndOneLevelOfUndo) {
  Hwnd edit = Create(kEditClass, 0);
  automation().SetClipboardText(kZhong + kWen + "\r\nsecond line");
  // Of kZhong kWen, a line break and second line, a single-line box keeps what comes before the
  // break.
  Press(edit, 'V', headless::kModControl);
  EXPECT_EQ(GetWindowText(edit), kZhong + kWen) << "a single-line box takes the first line";
  EXPECT_EQ(TakeCodes(edit), Edited(1));
  EXPECT_EQ(SendMessage(edit, kEmCanUndo, 0, 0), 1);
  // The one undo level swaps: the first Ctrl+Z takes the paste out, the second puts it back, each
  // an edit with its own pair.
  Press(edit, 'Z', headless::kModControl);
  EXPECT_EQ(GetWindowText(edit), "");
  Press(edit, 'Z', headless::kModControl);
  EXPECT_EQ(GetWindowText(edit), kZhong + kWen) << "a second undo redoes";
  EXPECT_EQ(TakeCodes(edit), Edited(2));

  // 3 is the second byte of kWen (2-3), so the caret snaps to 2 and the selection is kZhong alone.
  SetSel(edit, 0, 3);  // snaps to 中
  Press(edit, 'X', headless::kModControl);
  EXPECT_EQ(automation().ClipboardText(), kZhong);
  EXPECT_EQ(GetWindowText(edit), kWen);
  EXPECT_EQ(SendMessage(edit, kEmUndo, 0, 0), 1);
  EXPECT_EQ(GetWindowText(edit), kZhong + kWen);
  EXPECT_EQ(Sel(edit), Range(0, 2)) << "the selection comes back with the text";
  // Bytes 2-4 are kWen, which Ctrl+Insert copies; Shift+Insert at 0 then pastes it before the
  // restored kZhong kWen.
  SetSel(edit, 2, 4);
  Press(edit, kVkInsert, headless::kModControl);
  EXPECT_EQ(automation().ClipboardText(), kWen);
  SetSel(edit, 0, 0);
  Press(edit, kVkInsert, headless::kModShift);
  EXPECT_EQ(GetWindowText(edit), kWen + kZhong + kWen);

  // Characters typed one after another are undone together; a caret move starts a new step.
  SetWindowText(edit, "");
  EXPECT_EQ(SendMessage(edit, kEmCanUndo, 0, 0), 0);
  // abc typed in one run is a single undo step; after redoing it, Left puts the caret at 2, so X
  // is a new step that the next undo removes alone.
  Type(edit, "abc");
  Press(edit, 'Z', headless::kModControl);
  EXPECT_EQ(GetWindowText(edit), "");
  Press(edit, 'Z', headless::kModControl);
  Press(edit, kVkLeft);
  Type(edit, "X");
  EXPECT_EQ(GetWindowText(edit), "abXc");
  Press(edit, 'Z', headless::kModControl);
  EXPECT_EQ(GetWindowText(edit), "abc");
  // With the undo buffer emptied EM_UNDO returns 0.
  SendMessage(edit, kEmEmptyUndoBuffer, 0, 0);
  EXPECT_EQ(SendMessage(edit, kEmUndo, 0, 0), 0);

  SetSel(edit, 3, 3);
  // wparam 1 makes the replacement undoable; wparam 0 inserts the minus sign without an undo step
  // and leaves none behind.
  SendMessage(edit, kEmReplaceSel, 1, reinterpret_cast<LParam>("+"));
  EXPECT_EQ(SendMessage(edit, kEmCanUndo, 0, 0), 1);
  SendMessage(edit, kEmReplaceSel, 0, reinterpret_cast<LParam>("-"));
  EXPECT_EQ(SendMessage(edit, kEmCanUndo, 0, 0), 0) << "replaced without undo";
  EXPECT_EQ(GetWindowText(edit), "abc+-");

  TakeCodes(edit);
  // The clipboard is emptied through the driver, so there is no text to paste: one beep, no
  // change, no notification.
  automation().driver().ClearClipboard();
  int beeps = automation().Beeps();
  SendMessage(edit, kWmPaste, 0, 0);
  EXPECT_EQ(automation().Beeps(), beeps + 1) << "no text on the clipboard";
  EXPECT_EQ(GetWindowText(edit), "abc+-");
  EXPECT_EQ(TakeCodes(edit), Codes{});

  // Nine bytes with a zero after zz; the paste stops there.
  automation().SetClipboardText(std::string("zz\0hidden", 9));
  SendMessage(edit, kWmPaste, 0, 0);
  EXPECT_EQ(GetWindowText(edit), "abc+-zz") << "up to the first zero byte";

  Hwnd multi = Create(kEditClass, kEsMultiLine);
  automation().SetClipboardText("one\r\ntwo");
  SendMessage(multi, kWmPaste, 0, 0);
  EXPECT_EQ(GetWindowText(multi), "one\r\ntwo");
  // Bytes 3 and 4 are the line break between one and two; WM_CLEAR deletes them without touching
  // the clipboard.
  SetSel(multi, 3, 5);
  SendMessage(multi, kWmClear, 0, 0);
  EXPECT_EQ(GetWindowText(multi), "onetwo");
  EXPECT_EQ(automation().ClipboardText(), "one\r\ntwo") << "clear leaves the clipboard alone";
}

TEST_F(EditControlTest, TheTextLimitRefusesWhatWouldExceedIt) {
  Hwnd edit = Create(kEditClass, 0);
  SendMessage(edit, kEmLimitText, 4, 0);
  EXPECT_EQ(SendMessage(edit, kEmGetLimitText, 0, 0), 4);
  int beeps = automation().Beeps();
  // ab and kZhong fill the 4 bytes, so c is refused: three edit pairs, then EN_MAXTEXT and a beep.
  Type(edit, "ab" + kZhong + "c");
  EXPECT_EQ(GetWindowText(edit), "ab" + kZhong);
  Codes expected = Edited(3);
  expected.push_back(kEnMaxText);
  EXPECT_EQ(TakeCodes(edit), expected);
  EXPECT_EQ(automation().Beeps(), beeps + 1);

  // A paste keeps the whole characters that fit.
  SetSel(edit, 1, -1);
  automation().SetClipboardText(kWen + kZhong);
  SendMessage(edit, kWmPaste, 0, 0);
  EXPECT_EQ(GetWindowText(edit), "a" + kWen);
  EXPECT_EQ(TakeCodes(edit), (Codes{kEnMaxText, kEnUpdate, kEnChange}));
  EXPECT_EQ(automation().Beeps(), beeps + 2);

  // With a and kWen taking 3 of the 4 bytes only x fits; the rest of xyz is dropped silently.
  SendMessage(edit, kEmReplaceSel, 1, reinterpret_cast<LParam>("xyz"));
  EXPECT_EQ(GetWindowText(edit), "a" + kWen + "x");
  EXPECT_EQ(automation().Beeps(), beeps + 2) << "the program's own replacement does not beep";

  EXPECT_TRUE(SetWindowText(edit, "longer than four"));
  EXPECT_EQ(GetWindowText(edit), "longer than four") << "setting the text ignores the limit";
  // A limit of 0 puts back the largest, kEditMaxText.
  SendMessage(edit, kEmLimitText, 0, 0);
  EXPECT_EQ(SendMessage(edit, kEmGetLimitText, 0, 0), static_cast<LResult>(kEditMaxText));
}

TEST_F(EditControlTest, CaseAndNumberStyles) {
  struct Case {
    std::uint32_t style;
    std::string typed;
    std::string expected;
    int beeps;
  };
  const Case cases[] = {
      // Trail bytes that look like letters are not letters.
      {kEsUpperCase, "aB1" + kTrailLowerA + "z", "AB1" + kTrailLowerA + "Z", 0},
      {kEsLowerCase, "AbC" + kTrailUpperA, "abc" + kTrailUpperA, 0},
      {kEsNumber, "1a2" + kZhong + "3", "123", 2},
  };
  for (const Case& c : cases) {
    Hwnd edit = Create(kEditClass, c.style);
    int beeps = automation().Beeps();
    Type(edit, c.typed);
    EXPECT_EQ(GetWindowText(edit), c.expected) << c.typed;
    EXPECT_EQ(automation().Beeps(), beeps + c.beeps) << c.typed;
  }
  Hwnd upper = Create(kEditClass, kEsUpperCase);
  automation().SetClipboardText("x" + kTrailLowerA);
  SendMessage(upper, kWmPaste, 0, 0);
  EXPECT_EQ(GetWindowText(upper), "X" + kTrailLowerA) << "pasted text is converted too";
}

TEST_F(EditControlTest, FocusNotifications) {
  Hwnd edit = Create(kEditClass, 0);
  Hwnd other = Create(kEditClass, 0);
  // Each focus change reaches the parent as EN_SETFOCUS then EN_KILLFOCUS.
  SetFocus(edit);
  SetFocus(other);
  EXPECT_EQ(TakeCodes(edit), (Codes{kEnSetFocus, kEnKillFocus}));
  // The click is queued input, so Pump delivers it before the focus is checked.
  automation().Click(edit, 5, 5);
  Pump();
  EXPECT_EQ(GetFocus(), edit) << "a click puts the focus into the box";
}

// Destroys the control that sends it EN_UPDATE.
LResult DestroyingParentProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  // Records the notice as ParentProc does, so TakeCodes still sees it, then destroys the sending
  // control on EN_UPDATE, before the EN_CHANGE that would follow.
  if (message == kWmCommand) {
    Notices().push_back(
        {HwndFromParam(static_cast<std::uintptr_t>(lparam)), LoWord(wparam), HiWord(wparam)});
    if (HiWord(wparam) == kEnUpdate) DestroyWindow(HwndFromParam(lparam));
  }
  return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST_F(EditControlTest, AParentMayDestroyTheBoxWhileHandlingANotification) {
  RegisterClass(WindowClass{"QuillanTestDestroyingParent", DestroyingParentProc});
  Hwnd parent =
      CreateWindowEx(0, "QuillanTestDestroyingParent", "", 0, 0, 0, 100, 100, kNullHwnd, 0);
  Hwnd edit = CreateWindowEx(0, kEditClass, "", kWsChild, 0, 0, 50, 20, parent, kControlId);
  // WM_CHAR is sent straight to the box; the parent destroys it while handling EN_UPDATE, so the
  // EN_CHANGE of the same edit must not be sent.
  SendMessage(edit, kWmChar, 'a', 0);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(TakeCodes(edit), Codes{kEnUpdate}) << "nothing more from a box that is gone";
  DestroyWindow(parent);
}

// Where characters start in the text, walked from its start ("\r\n" as one in a multi-line
// box); the caret and the anchor must always be among them.
std::set<int> CharacterStarts(const std::string& text, bool multi_line) {
  std::set<int> starts;
  std::size_t at = 0;
  while (at < text.size()) {
    starts.insert(static_cast<int>(at));
    auto lead = static_cast<unsigned char>(text[at]);
    // At the last byte next is 0, which is no trail byte, so a lone lead byte counts as one
    // character.
    auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    // A pair is a lead byte 0x81-0xFE followed by a trail byte 0x40-0xFE other than 0x7F; for
    // kMixed this gives starts 0, 1, 3 and 5, the 0xA1 at 3 being read as a lead only because the
    // walk reached it from the pair at 1.
    bool pair = lead >= 0x81 && lead <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F;
    bool line_break = multi_line && lead == '\r' && next == '\n';
    at += pair || line_break ? 2 : 1;
  }
  // The end of the text is a valid place for the caret, so it counts as a start too; for empty
  // text the set is just 0.
  starts.insert(static_cast<int>(text.size()));
  return starts;
}

TEST_F(EditControlTest, RandomEditingKeepsTheSelectionOnCharacterStarts) {
  // A fixed seed makes every run replay the same 3000 steps for each style.
  std::mt19937 random(20240601);
  const std::uint32_t keys[] = {kVkLeft, kVkRight, kVkUp,     kVkDown,  kVkHome,
                                kVkEnd,  kVkBack,  kVkDelete, kVkReturn};
  for (std::uint32_t style : {0u, kEsMultiLine}) {
    Hwnd edit = Create(kEditClass, style);
    SendMessage(edit, kEmLimitText, 300, 0);
    for (int step = 0; step < 3000; ++step) {
      // Two fifths of the steps type a random byte, one fifth a key, one fifth a selection from -2
      // to 37, one fifth a replacement or WM_UNDO.
      switch (random() % 5) {
        case 0:
        case 1:
          SendMessage(edit, kWmChar, random() % 256, 0);
          break;
        case 2:
          SendMessage(edit, kWmKeyDown, keys[random() % std::size(keys)], 0);
          // Key codes are also sent as characters, a second draw from the same list.
          SendMessage(edit, kWmChar, keys[random() % std::size(keys)], 0);
          break;
        case 3:
          SetSel(edit, static_cast<LParam>(random() % 40) - 2,
                 static_cast<LParam>(random() % 40) - 2);
          break;
        default: {
          // Up to 5 bytes, each 1-255, so c_str holds no zero before its end.
          std::string bytes(random() % 6, '\0');
          for (char& byte : bytes) byte = static_cast<char>(random() % 255 + 1);
          SendMessage(edit, random() % 2 == 0 ? kEmReplaceSel : kWmUndo, 1,
                      reinterpret_cast<LParam>(bytes.c_str()));
        }
      }
      std::string text = GetWindowText(edit);
      std::set<int> starts = CharacterStarts(text, style == kEsMultiLine);
      Range sel = Sel(edit);
      ASSERT_TRUE(starts.contains(sel.first) && starts.contains(sel.second))
          << "step " << step << " selection " << sel.first << "-" << sel.second;
      // No edit may leave a zero byte inside the text.
      ASSERT_EQ(text.find('\0'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace quillan::platform
