/*
 * Runs the standard edit control: each message builds an Edit from the window's EditState and its
 * current style, Handle acts on it, and EditControlProc sends the notices Handle collected only
 * after it returns. Typing, deleting, cutting and pasting all end in ReplaceSelection, which
 * applies the case styles and the text limit, keeps the single undo snapshot and reports the
 * change; caret moves end in ShowSelection. A double-byte character typed as two WM_CHAR messages
 * waits in pending_lead for its trail byte, and an edit or caret move in between drops it.
 */
#include "platform/controls/edit_control.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clipboard.h"
#include "platform/control_messages.h"
#include "platform/controls/control_notices.h"
#include "platform/controls/edit_buffer.h"
#include "platform/controls/gbk_characters.h"
#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gdi.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace quillan::platform {
namespace {

using controls::ControlNotices;
using controls::EditBuffer;

struct EditState final : WindowData {
  explicit EditState(bool multi_line) : buffer(multi_line) {}

  // The text and selection as they were before the last change. Undoing swaps them with the
  // current ones, so that a second undo redoes.
  struct Snapshot {
    std::string text;
    std::size_t anchor = 0;
    std::size_t caret = 0;
  };

  EditBuffer buffer;
  // A byte count; EM_LIMITTEXT sets it, with 0 or anything larger meaning kEditMaxText, and
  // ReplaceSelection keeps the text within it.
  std::size_t limit = kEditMaxText;
  // Set by every edit and undo; cleared by WM_SETTEXT, and EM_SETMODIFY sets it either way.
  bool modified = false;
  // 0 means the text is shown as it is; ES_PASSWORD at creation starts it as '*'.
  char password_char = 0;
  // The first byte of a double-byte character typed as two WM_CHAR messages.
  unsigned char pending_lead = 0;
  // One level only; WM_SETTEXT, EM_EMPTYUNDOBUFFER and an EM_REPLACESEL without undo drop it.
  std::optional<Snapshot> undo;
  // Where the caret stands after a run of typing; a character typed there joins the run's
  // undo step, so that undo takes back the whole run as it does on the desktop.
  std::optional<std::size_t> typing_end;
};

// How a change of the text is undone.
enum class UndoStep { kTyping, kOwn, kNone };

// One message being handled: the control, its state and styles, and what it has to tell.
struct Edit {
  // Built anew for each message, so style is the window's style as it was when the message
  // arrived.
  Hwnd hwnd;
  EditState& state;
  std::uint32_t style;
  ControlNotices notices;

  EditBuffer& buffer() { return state.buffer; }
  bool read_only() const { return (style & kEsReadOnly) != 0; }
  bool password() const { return (style & kEsPassword) != 0; }
};

// ES_UPPERCASE wins when both case styles are set.
void ApplyCaseStyle(std::uint32_t style, std::string& text) {
  if ((style & kEsUpperCase) != 0) {
    controls::ConvertAsciiCase(text, /*to_upper=*/true);
  } else if ((style & kEsLowerCase) != 0) {
    controls::ConvertAsciiCase(text, /*to_upper=*/false);
  }
}

// A lead byte waiting for its trail byte belongs where the caret was; it is dropped when the
// caret or the text changes.
void ShowSelection(Edit& edit) {
  // Any caret move ends the current typing run, so the next character typed starts a new undo
  // step.
  edit.state.typing_end.reset();
  edit.state.pending_lead = 0;
  edit.notices.Show(WindowChange::kSelection);
}

// EN_UPDATE is told before EN_CHANGE; both reach the parent only when the notices are sent.
void ReportEdit(Edit& edit) {
  edit.state.modified = true;
  edit.state.pending_lead = 0;
  edit.notices.Show(WindowChange::kText);
  edit.notices.Show(WindowChange::kSelection);
  edit.notices.Tell(kEnUpdate);
  edit.notices.Tell(kEnChange);
}

// Puts text in place of the selection, in the case the styles ask for and no more of it than
// the text limit leaves room for. The user's attempts past the limit also beep.
void ReplaceSelection(Edit& edit, std::string insert, UndoStep step, bool by_user) {
  ApplyCaseStyle(edit.style, insert);
  EditBuffer& buffer = edit.buffer();
  // Bytes that remain once the selection is gone. Example: limit 10, text of 8 bytes with 2
  // selected: kept 6, room 4, so a 6-byte insert is cut to at most 4 bytes.
  std::size_t kept = buffer.size() - (buffer.selection_end() - buffer.selection_start());
  std::size_t room = edit.state.limit > kept ? edit.state.limit - kept : 0;
  if (insert.size() > room) {
    std::size_t fitting = controls::GbkFittingPrefix(insert, room);
    // A cut falling between "\r" and "\n" drops the "\r" as well, so no half line break is
    // inserted.
    if (fitting > 0 && insert[fitting - 1] == '\r' && insert[fitting] == '\n') --fitting;
    insert.resize(fitting);
    edit.notices.Tell(kEnMaxText);
    if (by_user) edit.notices.Beep();
  }
  // Nothing inserted and nothing selected means no change and no undo step, though EN_MAXTEXT may
  // already be told.
  if (insert.empty() && !buffer.has_selection()) return;
  EditState& state = edit.state;
  // A character typed right where the last run ended, with no selection, keeps the snapshot taken
  // at the run's start.
  bool continues_typing = step == UndoStep::kTyping && state.undo.has_value() &&
                          !buffer.has_selection() && state.typing_end == buffer.caret();
  if (step != UndoStep::kNone && !continues_typing) {
    state.undo = EditState::Snapshot{buffer.text(), buffer.anchor(), buffer.caret()};
  }
  buffer.ReplaceSelection(insert);
  // An EM_REPLACESEL that asks for no undo leaves nothing to undo, since the old snapshot no
  // longer leads back from this text.
  if (step == UndoStep::kNone) state.undo.reset();
  ReportEdit(edit);
  // Recorded after the change, so it is the caret behind the inserted character.
  if (step == UndoStep::kTyping) state.typing_end = buffer.caret();
}

void Refuse(Edit& edit) { edit.notices.Beep(); }

// A selection, when there is one, is deleted instead of the given range. Example: Backspace at
// caret 2 in "abc" with nothing selected selects 1 to 2 and removes "b".
void DeleteRange(Edit& edit, std::size_t anchor, std::size_t caret) {
  if (edit.read_only()) return Refuse(edit);
  if (!edit.buffer().has_selection()) edit.buffer().Select(anchor, caret);
  ReplaceSelection(edit, "", UndoStep::kOwn, /*by_user=*/true);
}

// The clipboard is closed again whenever it was opened, whether or not text was found.
std::optional<std::string> ReadClipboard(Hwnd owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<std::string> text = GetClipboardData(kCfText);
  CloseClipboard();
  return text;
}

bool WriteClipboard(Hwnd owner, std::string_view text) {
  if (!OpenClipboard(owner)) return false;
  // SetClipboardData is not reached when emptying the clipboard fails.
  bool written = EmptyClipboard() && SetClipboardData(kCfText, text);
  CloseClipboard();
  return written;
}

// A password never leaves the box.
void Copy(Edit& edit) {
  // Copying with nothing selected does nothing and does not beep.
  if (edit.password() || !edit.buffer().has_selection()) return;
  if (!WriteClipboard(edit.hwnd, edit.buffer().selected_text())) Refuse(edit);
}

void Cut(Edit& edit) {
  if (edit.password() || !edit.buffer().has_selection()) return;
  if (edit.read_only()) return Refuse(edit);
  if (!WriteClipboard(edit.hwnd, edit.buffer().selected_text())) return Refuse(edit);
  ReplaceSelection(edit, "", UndoStep::kOwn, /*by_user=*/true);
}

void Paste(Edit& edit) {
  if (edit.read_only()) return Refuse(edit);
  std::optional<std::string> text = ReadClipboard(edit.hwnd);
  if (!text) return Refuse(edit);
  // The text ends at its first NUL; npos from find is the largest size, so std::min keeps
  // whichever cut comes first.
  std::size_t end = text->find('\0');
  // A single-line box takes the first line only.
  if (!edit.buffer().multi_line()) end = std::min(end, text->find_first_of("\r\n"));
  if (end != std::string::npos) text->resize(end);
  ReplaceSelection(edit, std::move(*text), UndoStep::kOwn, /*by_user=*/true);
}

void Clear(Edit& edit) {
  if (edit.read_only()) return Refuse(edit);
  if (edit.buffer().has_selection()) ReplaceSelection(edit, "", UndoStep::kOwn, true);
}

// A read-only box beeps and returns false; with no snapshot it returns false without a beep.
bool Undo(Edit& edit) {
  if (edit.read_only()) {
    Refuse(edit);
    return false;
  }
  EditState& state = edit.state;
  if (!state.undo) return false;
  EditState::Snapshot before = std::move(*state.undo);
  EditBuffer& buffer = edit.buffer();
  state.undo = EditState::Snapshot{buffer.text(), buffer.anchor(), buffer.caret()};
  buffer.SetText(std::move(before.text));
  buffer.Select(before.anchor, before.caret);
  state.typing_end.reset();
  ReportEdit(edit);
  return true;
}

void SelectAll(Edit& edit) {
  edit.buffer().Select(0, edit.buffer().size());
  ShowSelection(edit);
}

// A whole character that the user typed (one or two bytes, or the "\r\n" of Enter).
void TypeCharacter(Edit& edit, std::string character, bool printable) {
  if (edit.read_only()) return Refuse(edit);
  bool digit = character.size() == 1 && character[0] >= '0' && character[0] <= '9';
  // ES_NUMBER refuses every printable character but an ASCII digit, double-byte ones included;
  // Enter and Tab pass it as not printable.
  if (printable && (edit.style & kEsNumber) != 0 && !digit) return Refuse(edit);
  ReplaceSelection(edit, std::move(character), UndoStep::kTyping, /*by_user=*/true);
}

void OnChar(Edit& edit, unsigned char byte) {
  EditState& state = edit.state;
  if (state.pending_lead != 0) {
    unsigned char lead = std::exchange(state.pending_lead, 0);
    if (controls::IsGbkTrailByte(byte)) {
      return TypeCharacter(edit, {static_cast<char>(lead), static_cast<char>(byte)}, true);
    }
    // A lead byte without its trail byte is dropped; this byte counts on its own.
  }
  // A lead byte is held until the next WM_CHAR; a lead byte following an unpaired one takes its
  // place.
  if (controls::IsGbkLeadByte(byte)) {
    state.pending_lead = byte;
    return;
  }
  bool multi_line = edit.buffer().multi_line();
  // Ctrl+A, C, V, X and Z act as commands; Enter and Tab are typed only in a multi-line box, and
  // other control bytes and 0x7F are dropped.
  switch (byte) {
    case 0x01:  // Ctrl+A
      return SelectAll(edit);
    case 0x03:  // Ctrl+C
      return Copy(edit);
    case 0x16:  // Ctrl+V
      return Paste(edit);
    case 0x18:  // Ctrl+X
      return Cut(edit);
    case 0x1A:  // Ctrl+Z
      Undo(edit);
      return;
    case 0x08: {  // Backspace
      std::size_t caret = edit.buffer().caret();
      return DeleteRange(edit, edit.buffer().CharBefore(caret), caret);
    }
    case '\r':
      if (multi_line) TypeCharacter(edit, "\r\n", false);
      return;
    case '\t':
      if (multi_line) TypeCharacter(edit, "\t", false);
      return;
    default:
      if (byte >= 0x20 && byte != 0x7F) TypeCharacter(edit, std::string(1, byte), true);
      return;
  }
}

void OnImeChar(Edit& edit, WParam wparam) {
  // The held lead byte is dropped first, so it can never pair with a byte from WM_IME_CHAR.
  edit.state.pending_lead = 0;
  auto character = static_cast<std::uint32_t>(wparam & 0xFFFF);
  // A value up to 0xFF is one byte and takes the WM_CHAR path; above it the high byte is the lead
  // and the low byte the trail, and an invalid pair is dropped without a beep.
  if (character <= 0xFF) return OnChar(edit, static_cast<unsigned char>(character));
  auto lead = static_cast<unsigned char>(character >> 8);
  auto trail = static_cast<unsigned char>(character & 0xFF);
  if (controls::IsGbkLeadByte(lead) && controls::IsGbkTrailByte(trail)) {
    TypeCharacter(edit, {static_cast<char>(lead), static_cast<char>(trail)}, true);
  }
}

void MoveCaret(Edit& edit, std::size_t destination, bool extend) {
  EditBuffer& buffer = edit.buffer();
  // Without extend the anchor follows the caret, collapsing any selection.
  std::size_t anchor = extend ? buffer.anchor() : destination;
  // Nothing changed: no selection notice, and the typing run continues.
  if (anchor == buffer.anchor() && destination == buffer.caret()) return;
  buffer.Select(anchor, destination);
  ShowSelection(edit);
}

// The desktop knows where wrapped lines break; without it the lines of the text count.
std::size_t CaretAfterLineMove(Edit& edit, int lines) {
  EditBuffer& buffer = edit.buffer();
  if (std::optional<std::size_t> moved =
          GetDriver()->CaretAfterLineMove(edit.hwnd, buffer.caret(), lines)) {
    // The driver's position comes from outside the buffer, so it is snapped to a character start.
    return buffer.Snap(*moved);
  }
  return buffer.LineMove(buffer.caret(), lines);
}

void OnKeyDown(Edit& edit, std::uint32_t key) {
  // GetKeyState is negative while the key is down.
  bool shift = GetKeyState(kVkShift) < 0;
  bool control = GetKeyState(kVkControl) < 0;
  EditBuffer& buffer = edit.buffer();
  std::size_t caret = buffer.caret();
  bool multi_line = buffer.multi_line();
  switch (key) {
    case kVkLeft:
      return MoveCaret(edit, control ? buffer.WordBefore(caret) : buffer.CharBefore(caret), shift);
    case kVkRight:
      return MoveCaret(edit, control ? buffer.WordAfter(caret) : buffer.CharAfter(caret), shift);
    case kVkUp:
      // In a single-line box Up and Down move like Left and Right.
      return MoveCaret(edit, multi_line ? CaretAfterLineMove(edit, -1) : buffer.CharBefore(caret),
                       shift);
    case kVkDown:
      return MoveCaret(edit, multi_line ? CaretAfterLineMove(edit, 1) : buffer.CharAfter(caret),
                       shift);
    case kVkHome:
      return MoveCaret(edit, control ? 0 : buffer.LineStart(caret), shift);
    case kVkEnd:
      return MoveCaret(edit, control ? buffer.size() : buffer.LineEnd(caret), shift);
    case kVkDelete:
      if (shift) return Cut(edit);
      // At the end of the text the range is empty, so Delete changes nothing.
      return DeleteRange(edit, caret, buffer.CharAfter(caret));
    case kVkInsert:
      if (shift) return Paste(edit);
      if (control) return Copy(edit);
      return;
    default:
      return;
  }
}

// EM_SETSEL and the desktop's selection report. Win32 reads the positions as unsigned, so a
// negative one lies past the end.
void OnSetSel(Edit& edit, WParam anchor, LParam caret) {
  EditBuffer& buffer = edit.buffer();
  auto position = [&buffer](LParam value) {
    return value < 0 ? buffer.size() : std::min(static_cast<std::size_t>(value), buffer.size());
  };
  // An anchor of -1 in its low 32 bits keeps the caret and drops the selection; otherwise, for
  // example, EM_SETSEL(0, -1) selects the whole text.
  if (static_cast<std::int32_t>(anchor) == -1) {
    buffer.Select(buffer.caret(), buffer.caret());
  } else {
    buffer.Select(position(static_cast<LParam>(anchor)), position(caret));
  }
  ShowSelection(edit);
}

LResult OnGetSel(Edit& edit, WParam start_out, LParam end_out) {
  std::size_t start = edit.buffer().selection_start();
  std::size_t end = edit.buffer().selection_end();
  if (start_out != 0) *reinterpret_cast<int*>(start_out) = static_cast<int>(start);
  if (end_out != 0) *reinterpret_cast<int*>(end_out) = static_cast<int>(end);
  // The full offsets go to the out pointers; the packed result holds 16 bits each, so -1 reports
  // offsets beyond 0xFFFF.
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return MakeLParam(static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end));
}

// Unlike an edit, setting the text tells the parent nothing and leaves the text unmodified and
// without undo.
void OnSetText(Edit& edit, const char* text) {
  std::string content = text == nullptr ? "" : text;
  ApplyCaseStyle(edit.style, content);
  EditState& state = edit.state;
  state.buffer.SetText(std::move(content));
  state.undo.reset();
  state.typing_end.reset();
  state.pending_lead = 0;
  state.modified = false;
  edit.notices.Show(WindowChange::kText);
  edit.notices.Show(WindowChange::kSelection);
}

LResult OnGetText(Edit& edit, WParam size, LParam buffer) {
  if (size == 0 || buffer == 0) return 0;
  const std::string& text = edit.buffer().text();
  // At most size - 1 bytes, leaving room for the NUL. Example: size 5 with the text "hello world"
  // copies "hell" and returns 4.
  std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<LResult>(count);
}

// EM_LINELENGTH: the length of the line that holds a position; for -1, the characters on the
// selection's lines that lie outside the selection.
LResult OnLineLength(Edit& edit, WParam position) {
  EditBuffer& buffer = edit.buffer();
  if (static_cast<LParam>(position) < 0) {
    std::size_t start = buffer.selection_start();
    std::size_t end = buffer.selection_end();
    // Example: in "abcdef" with 2 to 4 selected, that is 2 bytes before and 2 after, so 4.
    return static_cast<LResult>(start - buffer.LineStart(start) + buffer.LineEnd(end) - end);
  }
  if (position > buffer.size()) return 0;
  std::size_t snapped = buffer.Snap(position);
  return static_cast<LResult>(buffer.LineEnd(snapped) - buffer.LineStart(snapped));
}

LResult OnLineIndex(Edit& edit, WParam line) {
  EditBuffer& buffer = edit.buffer();
  int wanted = static_cast<std::int32_t>(line);
  // -1 means the caret's line; a line past the last gives -1.
  if (wanted == -1) wanted = buffer.LineFromPosition(buffer.caret());
  std::optional<std::size_t> start = buffer.LineIndex(wanted);
  return start ? static_cast<LResult>(*start) : -1;
}

LResult OnLineFromChar(Edit& edit, WParam position) {
  EditBuffer& buffer = edit.buffer();
  // A negative position means the line of the selection's start.
  std::size_t at = static_cast<LParam>(position) < 0
                       ? buffer.selection_start()
                       : std::min<std::size_t>(position, buffer.size());
  return buffer.LineFromPosition(at);
}

// Style bits that messages switch, kept in the window's style where back ends read them.
void SetStyleBit(Hwnd hwnd, std::uint32_t style, std::uint32_t bit, bool on) {
  // The style is written only when the bit actually changes.
  std::uint32_t changed = on ? style | bit : style & ~bit;
  if (changed != style) SetWindowLongPtr(hwnd, kGwlStyle, changed);
}

void OnSetPasswordChar(Edit& edit, WParam character) {
  edit.state.password_char = static_cast<char>(character & 0xFF);
  // Character 0 turns ES_PASSWORD off; any other turns it on.
  SetStyleBit(edit.hwnd, edit.style, kEsPassword, edit.state.password_char != 0);
  edit.notices.Show(WindowChange::kPasswordChar);
}

LResult OnNcCreate(Hwnd hwnd, WParam wparam, LParam lparam) {
  const auto* create = reinterpret_cast<const CreateStruct*>(lparam);
  // Whether the box is multi-line is fixed here, from the creation style.
  auto state = std::make_unique<EditState>((create->style & kEsMultiLine) != 0);
  std::string text = create->window_name == nullptr ? "" : create->window_name;
  ApplyCaseStyle(create->style, text);
  state->buffer.SetText(std::move(text));
  if ((create->style & kEsPassword) != 0) state->password_char = '*';
  // Attached before DefWindowProc, so EditControlProc finds the state for every later message.
  SetWindowData(hwnd, std::move(state));
  return DefWindowProc(hwnd, kWmNcCreate, wparam, lparam);
}

LResult Handle(Edit& edit, std::uint32_t message, WParam wparam, LParam lparam) {
  EditState& state = edit.state;
  switch (message) {
    case kWmSetText:
      OnSetText(edit, reinterpret_cast<const char*>(lparam));
      return 1;
    case kWmGetText:
      return OnGetText(edit, wparam, lparam);
    case kWmGetTextLength:
      return static_cast<LResult>(edit.buffer().size());
    case kWmChar:
      OnChar(edit, static_cast<unsigned char>(wparam & 0xFF));
      return 0;
    case kWmImeChar:
      OnImeChar(edit, wparam);
      return 0;
    case kWmKeyDown:
      OnKeyDown(edit, static_cast<std::uint32_t>(wparam));
      return 0;
    case kWmCut:
      Cut(edit);
      return 0;
    case kWmCopy:
      Copy(edit);
      return 0;
    case kWmPaste:
      Paste(edit);
      return 0;
    case kWmClear:
      Clear(edit);
      return 0;
    case kEmUndo:
    case kWmUndo:
      return Undo(edit) ? 1 : 0;
    case kEmCanUndo:
      return state.undo.has_value() ? 1 : 0;
    case kEmEmptyUndoBuffer:
      state.undo.reset();
      state.typing_end.reset();
      return 0;
    case kEmGetSel:
      return OnGetSel(edit, wparam, lparam);
    case kEmSetSel:
    case kWmDesktopSelect:
      OnSetSel(edit, wparam, lparam);
      return 0;
    case kEmReplaceSel:
      ReplaceSelection(edit, lparam == 0 ? "" : reinterpret_cast<const char*>(lparam),
                       wparam != 0 ? UndoStep::kOwn : UndoStep::kNone, /*by_user=*/false);
      return 0;
    case kEmScrollCaret:
      edit.notices.Show(WindowChange::kSelection);
      // Only asks the back end to bring the selection into view.
      return 1;
    case kEmGetModify:
      return state.modified ? 1 : 0;
    case kEmSetModify:
      state.modified = wparam != 0;
      return 0;
    case kEmLimitText:
      // 0 means kEditMaxText and larger limits are capped to it; a new limit does not shorten the
      // text already there.
      state.limit = wparam == 0 ? kEditMaxText : std::min<std::size_t>(wparam, kEditMaxText);
      return 0;
    case kEmGetLimitText:
      return static_cast<LResult>(state.limit);
    case kEmSetPasswordChar:
      OnSetPasswordChar(edit, wparam);
      return 0;
    case kEmGetPasswordChar:
      return static_cast<unsigned char>(state.password_char);
    case kEmSetReadOnly:
      SetStyleBit(edit.hwnd, edit.style, kEsReadOnly, wparam != 0);
      // The window's style changes; edit.style keeps the old value for the rest of this message.
      return 1;
    case kEmGetLineCount:
      return edit.buffer().LineCount();
    case kEmLineIndex:
      return OnLineIndex(edit, wparam);
    case kEmLineLength:
      return OnLineLength(edit, wparam);
    case kEmLineFromChar:
      return OnLineFromChar(edit, wparam);
    case kWmSetFocus:
      edit.notices.Tell(kEnSetFocus);
      return 0;
    case kWmKillFocus:
      // A lead byte held when the focus leaves is dropped.
      state.pending_lead = 0;
      edit.notices.Tell(kEnKillFocus);
      return 0;
    case kWmGetDlgCode:
      return kDlgcHasSetSel | kDlgcWantChars | kDlgcWantArrows |
             (edit.buffer().multi_line() ? kDlgcWantAllKeys : 0);
    case kWmLButtonDown:
      // Last: the window losing the focus may do anything meanwhile.
      SetFocus(edit.hwnd);
      return 0;
    default:
      return DefWindowProc(edit.hwnd, message, wparam, lparam);
  }
}

}  // namespace

WindowClass EditControlClass() {
  WindowClass edit;
  edit.class_name = kEditClass;
  edit.window_proc = EditControlProc;
  // Double-clicks reach the control, and the pointer over it is the I-beam.
  edit.style = kCsDblClks;
  edit.cursor = kIdcIBeam;
  edit.kind = ControlKind::kEdit;
  return edit;
}

LResult EditControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  // WM_NCCREATE arrives before any state exists and creates it; other messages without state go to
  // DefWindowProc.
  if (message == kWmNcCreate) return OnNcCreate(hwnd, wparam, lparam);
  auto* state = GetWindowDataAs<EditState>(hwnd);
  if (state == nullptr) return DefWindowProc(hwnd, message, wparam, lparam);
  Edit edit{hwnd, *state, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)), {}};
  LResult result = Handle(edit, message, wparam, lparam);
  // Notices go out only after Handle has finished changing the state.
  edit.notices.Send(hwnd);
  return result;
}

}  // namespace quillan::platform
