/*
 * Subclasses a native EDIT window so that it only shows the layer field's state and reports what
 * the user does to it. ShowText and ShowSelection write the layer's text and selection in under
 * ShowingLayerState, so the binding's handlers let those writes through without reporting them.
 * OnMessage turns native edits, input method results and edit commands into posted input for the
 * layer control, and reports mouse selections as byte offsets. Reported selections wait in
 * pending_ until the layer shows them back, so late echoes do not undo a drag still in progress.
 */
#include "platform/win32/edit_binding.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/messages.h"
#include "platform/win32/char_messages.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

// Together with SubclassProc, identifies this binding's subclass on the edit window.
constexpr UINT_PTR kSubclassId = 2;
// Enough for any drag between two turns of the message loop; older reports count as taken.
constexpr std::size_t kMaxPending = 64;

// The input method's finished string: its size in bytes is asked first, then read into a buffer of
// that many wide characters; empty when there is no context or no result.
std::wstring ImeResult(HWND edit) {
  std::wstring text;
  HIMC context = ::ImmGetContext(edit);
  if (context == nullptr) return text;
  const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  if (bytes > 0) {
    text.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
    ::ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  }
  ::ImmReleaseContext(edit, context);
  return text;
}

}  // namespace

// A limit of 0 lifts the native text limit so any layer text fits; `this` is stored as the
// subclass data, and the destructor removes the subclass.
EditBinding::EditBinding(ViewHost& host, Hwnd control, Hwnd top_level, HWND edit, bool own_input)
    : host_(host), control_(control), top_level_(top_level), edit_(edit), own_input_(own_input) {
  ::SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
  ::SetWindowSubclass(edit_, &EditBinding::SubclassProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

EditBinding::~EditBinding() {
  ::RemoveWindowSubclass(edit_, &EditBinding::SubclassProc, kSubclassId);
}

// Recovers the binding from the subclass data; messages it does not handle go to the next subclass
// or the edit's own procedure.
LRESULT CALLBACK EditBinding::SubclassProc(HWND native, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR, DWORD_PTR binding) {
  LRESULT result = 0;
  if (reinterpret_cast<EditBinding*>(binding)->OnMessage(message, wparam, lparam, &result)) {
    return result;
  }
  return ::DefSubclassProc(native, message, wparam, lparam);
}

// Identical text does nothing; otherwise only the changed span is replaced, under
// ShowingLayerState so OnMessage lets EM_SETSEL and EM_REPLACESEL through unreported.
void EditBinding::ShowText(std::string_view gbk) {
  if (gbk == shown_.gbk()) return;
  ShownText next(gbk);
  ChangedSpan span = ChangedSpanOf(shown_.utf16(), next.utf16());
  {
    ShowingLayerState showing;
    ::SendMessageW(edit_, EM_SETSEL, span.start, static_cast<LPARAM>(span.start + span.removed));
    ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(span.inserted.c_str()));
  }
  // The inserted characters are wiped, as the field may hold a password.
  WipeText(span.inserted);
  shown_ = std::move(next);
  // The selection is whatever the replacement left, and pending reports are dropped because their
  // offsets refer to the old text.
  shown_selection_ = NativeSelection();
  pending_.clear();
}

void EditBinding::ShowSelection(std::size_t start, std::size_t end) {
  if (start > end) std::swap(start, end);
  // With reports (1,1), (1,3), (1,5) pending and the layer showing (1,3), the first two are
  // removed and (1,5) stays, so the native selection is left as the user has it.
  auto taken = std::find(pending_.begin(), pending_.end(), std::pair(start, end));
  if (taken != pending_.end()) {
    pending_.erase(pending_.begin(), taken + 1);
    // The widget is ahead of the layer: later reports are still on their way.
    if (!pending_.empty()) return;
  } else {
    // A selection that was never reported is the layer's own choice, so older reports are void.
    pending_.clear();
  }
  const std::size_t unit_start = shown_.UnitOffsetOf(start);
  const std::size_t unit_end = shown_.UnitOffsetOf(end);
  // The layer gives no direction: the end that stays where the anchor was stays the anchor.
  Selection wanted = shown_selection_.anchor == unit_end && unit_start != unit_end
                         ? Selection{unit_end, unit_start}
                         : Selection{unit_start, unit_end};
  const Selection native = NativeSelection();
  // The native box already has this range, so only the direction is recorded and no message moves
  // its caret.
  if (std::min(native.anchor, native.caret) == unit_start &&
      std::max(native.anchor, native.caret) == unit_end) {
    shown_selection_ = wanted;
    return;
  }
  ShowingLayerState showing;
  ::SendMessageW(edit_, EM_SETSEL, wanted.anchor, static_cast<LPARAM>(wanted.caret));
  ::SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
  shown_selection_ = wanted;
}

EditBinding::Selection EditBinding::NativeSelection() const {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  return Selection{start, end};
}

// Posts the native selection to the layer as byte offsets, only when its range differs from the
// shown one.
void EditBinding::ReportNativeSelection() {
  Selection native = NativeSelection();
  // EM_GETSEL gives start <= end; when the end is where the left press put the caret, the user
  // dragged backwards, so the press point becomes the anchor.
  if (press_unit_ && native.caret == *press_unit_ && native.anchor != native.caret) {
    std::swap(native.anchor, native.caret);
  }
  if (std::min(native.anchor, native.caret) == std::min(shown_selection_.anchor, shown_selection_.caret) &&
      std::max(native.anchor, native.caret) == std::max(shown_selection_.anchor, shown_selection_.caret)) {
    return;
  }
  shown_selection_ = native;
  const std::size_t anchor = shown_.ByteOffsetOf(native.anchor);
  const std::size_t caret = shown_.ByteOffsetOf(native.caret);
  pending_.emplace_back(std::min(anchor, caret), std::max(anchor, caret));
  // Beyond kMaxPending reports the oldest is dropped.
  if (pending_.size() > kMaxPending) pending_.pop_front();
  PostInput(control_, kWmDesktopSelect, anchor, static_cast<LParam>(caret));
}

// Text that cannot become character messages beeps and is dropped; a whole replacement first
// selects everything (0 to -1), then empty text clears and other text is typed.
void EditBinding::ReportText(std::wstring_view text, bool whole) {
  std::optional<std::vector<CharMessage>> messages = CharMessagesOf(text);
  if (!messages) {
    host_.Beep();
    return;
  }
  if (whole) PostInput(control_, kWmDesktopSelect, 0, -1);
  if (messages->empty()) {
    PostInput(control_, kWmClear, 0, 0);
  } else {
    PostCharMessages(control_, *messages);
  }
}

bool EditBinding::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  // With own_input, keyboard messages the host takes are swallowed; the rest reach the edit's own
  // procedure.
  if (own_input_) {
    switch (message) {
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
      case WM_DEADCHAR:
      case WM_SYSDEADCHAR:
      case WM_IME_CHAR:
        if (host_.OnKeyboardMessage(top_level_, edit_, message, wparam, lparam)) {
          *result = 0;
          return true;
        }
        return false;
      case WM_SETFOCUS:
        // Focus is reported only when the user moves it, not while the layer's state is shown, and
        // not when the layer's focus is already on the control.
        if (!ShowingLayerState::Active() && GetFocus() != control_) {
          PostInput(control_, kWmDesktopFocus, 0, 0);
          host_.OnFocusReported(control_);
        }
        return false;
      default:
        break;
    }
  }
  // Below, every message the layer itself causes while showing passes straight to the native edit.
  if (ShowingLayerState::Active()) return false;
  switch (message) {
    case WM_SETTEXT:
      // A null text reads as empty.
      ReportText(lparam == 0 ? L"" : reinterpret_cast<const wchar_t*>(lparam), /*whole=*/true);
      *result = TRUE;
      return true;
    case EM_REPLACESEL:
      ReportText(lparam == 0 ? L"" : reinterpret_cast<const wchar_t*>(lparam), /*whole=*/false);
      *result = 0;
      return true;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      // EM_UNDO is posted as kWmUndo and the other commands as themselves; EM_UNDO answers TRUE.
      PostInput(control_, message == EM_UNDO ? kWmUndo : message, 0, 0);
      *result = message == EM_UNDO ? TRUE : 0;
      return true;
    case EM_SETSEL: {
      // Select All of the context menu, or another program: the layer selects.
      *result = ::DefSubclassProc(edit_, message, wparam, lparam);
      ReportNativeSelection();
      return true;
    }
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      // The input method shows the word being composed in its own window: the box shows
      // only the layer's text.
      *result = ::DefWindowProcW(edit_, message, wparam, lparam);
      return true;
    case WM_IME_COMPOSITION:
      // A finished composition is typed into the layer's focused control, or this control when
      // none has focus, and never into the native box.
      if ((lparam & GCS_RESULTSTR) != 0) {
        const std::wstring text = ImeResult(edit_);
        std::optional<std::vector<CharMessage>> messages = CharMessagesOf(text);
        if (!messages) {
          host_.Beep();
        } else {
          PostCharMessages(GetFocus() == kNullHwnd ? control_ : GetFocus(), *messages);
        }
        *result = 0;
        return true;
      }
      *result = ::DefWindowProcW(edit_, message, wparam, lparam);
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      *result = ::DefSubclassProc(edit_, message, wparam, lparam);
      // The caret after the native press is the drag's anchor; a double click selects a word, so
      // no anchor is kept.
      press_unit_ = NativeSelection().caret;
      if (message == WM_LBUTTONDBLCLK) press_unit_.reset();
      ReportNativeSelection();
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
      *result = ::DefSubclassProc(edit_, message, wparam, lparam);
      // A move without the left button changes no selection.
      if (message == WM_MOUSEMOVE && (wparam & MK_LBUTTON) == 0) return true;
      ReportNativeSelection();
      // The release ends the drag, so the press point is forgotten after its last report.
      if (message == WM_LBUTTONUP) press_unit_.reset();
      return true;
    default:
      return false;
  }
}

}  // namespace quillan::platform::win32
