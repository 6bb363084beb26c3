/*
 * Mirrors a layer edit control in a native Win32 EDIT child window. The constructor creates the
 * native box from the control's styles and passes it, with the top-level window, to an EditBinding
 * that carries text and selection into it. ApplyOwn routes each window change to a restyle, a text
 * update or a selection update, and a text change is always followed by a selection update.
 * Whether the box is multi-line is fixed at construction, so NeedsRebuild reports a rebuild when
 * that style bit flips. CaretAfterLineMove uses the native box's own layout to move a caret by
 * whole lines, converting between the layer's GBK byte offsets and the box's UTF-16 units.
 */
#include "platform/win32/edit_view.h"

#include <algorithm>
#include <string>

#include "platform/control_messages.h"
#include "platform/message_queue.h"
#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

bool IsMultiline(std::uint32_t style) { return (style & kEsMultiLine) != 0; }

// Only these style bits go through NativeStyle into the native window; the layer's other bits stay
// out of it.
constexpr std::uint32_t kShownStyles = kEsCenter | kEsRight | kEsMultiLine | kEsPassword |
                                       kEsAutoVScroll | kEsAutoHScroll | kEsNoHideSel |
                                       kEsReadOnly | kEsWantReturn | kWsVScroll | kWsHScroll |
                                       kWsBorder;
constexpr std::uint32_t kShownExStyles = kWsExClientEdge | kWsExStaticEdge | kWsExDlgModalFrame;

HWND MakeEdit(Hwnd hwnd, HWND parent) {
  const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle));
  const auto ex_style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlExStyle));
  DWORD native_style = WS_CHILD | WS_CLIPSIBLINGS | NativeStyle(style, kShownStyles);
  // The box must take every text the control gives it: a single-line box that does not
  // scroll sideways, or a multi-line one that does not scroll down, would cut it short.
  native_style |= IsMultiline(style) ? ES_AUTOVSCROLL : ES_AUTOHSCROLL;
  // The box starts at zero size. The low 16 bits of the layer window's id go in the HMENU slot,
  // which for a child window is its control id.
  return ::CreateWindowExW(NativeStyle(ex_style, kShownExStyles), L"EDIT", L"", native_style, 0, 0,
                           0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(
                               GetWindowLongPtr(hwnd, kGwlpId) & 0xFFFF)),
                           ::GetModuleHandleW(nullptr), nullptr);
}

// The password character as the desktop shows it, 0 for none.
wchar_t PasswordCharOf(Hwnd hwnd) {
  // The layer gives the character as one GBK byte and it converts like any other text, so 0x2A
  // gives L'*'.
  const auto byte = static_cast<char>(SendMessage(hwnd, kEmGetPasswordChar, 0, 0) & 0xFF);
  if (byte == 0) return 0;
  const std::wstring shown = GbkToUtf16(std::string(1, byte));
  return shown.empty() ? L'*' : shown[0];
}

}  // namespace

EditView::EditView(ViewHost& host, Hwnd hwnd, HWND parent)
    : View(host, hwnd), multiline_(IsMultiline(Style())) {
  Attach(MakeEdit(hwnd, parent));
  // The binding is made after Attach so that native() already names the new box.
  binding_ = std::make_unique<EditBinding>(host, hwnd, TopLevel(), native(), /*own_input=*/false);
}

EditView::~EditView() { binding_.reset(); }

bool EditView::NeedsRebuild() const {
  // Any change to the multi-line bit needs a new native box, because multiline_ is const and the
  // EDIT window was created with the old style.
  return View::NeedsRebuild() || IsMultiline(Style()) != multiline_;
}

void EditView::ApplyOwn(WindowChange change) {
  switch (change) {
    case WindowChange::kStyle:
    // The password character is applied by ApplyStyle, which reads it together with the style
    // bits.
    case WindowChange::kPasswordChar:
      ApplyStyle();
      break;
    case WindowChange::kText:
      ApplyText();
      // The selection is sent again after the text, since the layer's selection offsets refer to
      // the new text.
      ApplySelection();
      break;
    case WindowChange::kSelection:
      ApplySelection();
      break;
    default:
      break;
  }
}

void EditView::ApplyStyle() {
  const std::uint32_t style = Style();
  const bool read_only = (style & kEsReadOnly) != 0;
  // EM_SETREADONLY is sent only when the native ES_READONLY bit disagrees with the layer's.
  if (((::GetWindowLongW(native(), GWL_STYLE) & ES_READONLY) != 0) != read_only) {
    ::SendMessageW(native(), EM_SETREADONLY, read_only, 0);
  }
  // Only single-line boxes get a password character. The box is repainted only when the character
  // actually changes.
  if (!multiline_) {
    const wchar_t password_char = (style & kEsPassword) != 0 ? PasswordCharOf(hwnd()) : 0;
    if (static_cast<wchar_t>(::SendMessageW(native(), EM_GETPASSWORDCHAR, 0, 0)) != password_char) {
      ::SendMessageW(native(), EM_SETPASSWORDCHAR, password_char, 0);
      ::InvalidateRect(native(), nullptr, TRUE);
    }
  }
  DWORD ex_style = static_cast<DWORD>(::GetWindowLongW(native(), GWL_EXSTYLE));
  // Extended bits outside kShownExStyles are kept; those inside are replaced by the layer's.
  // SWP_FRAMECHANGED makes the box redraw its frame with the new edge style.
  const DWORD wanted_ex = (ex_style & ~kShownExStyles) | NativeStyle(ExStyle(), kShownExStyles);
  if (wanted_ex != ex_style) {
    ::SetWindowLongW(native(), GWL_EXSTYLE, static_cast<LONG>(wanted_ex));
    ::SetWindowPos(native(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
}

void EditView::ApplyText() { binding_->ShowText(GetWindowText(hwnd())); }

void EditView::ApplySelection() {
  int start = -1;
  int end = -1;
  const LResult packed = SendMessage(hwnd(), kEmGetSel, reinterpret_cast<WParam>(&start),
                                     reinterpret_cast<LParam>(&end));
  // If the layer did not fill the pointers, the packed result is used. For example, 0x00070003
  // gives start 3 and end 7.
  if (start < 0 || end < 0) {
    start = LoWord(static_cast<std::uintptr_t>(packed));
    end = HiWord(static_cast<std::uintptr_t>(packed));
  }
  binding_->ShowSelection(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
}

std::optional<std::size_t> EditView::CaretAfterLineMove(std::size_t caret, int lines) {
  if (!multiline_) return std::nullopt;
  // The text is refreshed first so that the native layout matches the layer's current text.
  ApplyText();
  const ShownText& shown = binding_->shown();
  const auto unit = static_cast<WPARAM>(shown.UnitOffsetOf(caret));
  const auto line = static_cast<int>(::SendMessageW(native(), EM_LINEFROMCHAR, unit, 0));
  const auto line_count = static_cast<int>(::SendMessageW(native(), EM_GETLINECOUNT, 0, 0));
  const int target = std::clamp(line + lines, 0, std::max(0, line_count - 1));
  if (target == line) return caret;
  // The caret keeps its horizontal place: the character of the target line nearest to it.
  const LRESULT here = ::SendMessageW(native(), EM_POSFROMCHAR, unit, 0);
  // EM_POSFROMCHAR gives -1 past the last character, which counts as x = 0. The short cast keeps
  // negative x values.
  const int x = unit >= shown.utf16().size() && here == -1 ? 0 : static_cast<short>(LOWORD(here));
  const auto line_start = static_cast<std::size_t>(::SendMessageW(native(), EM_LINEINDEX, target, 0));
  const auto line_length =
      static_cast<std::size_t>(::SendMessageW(native(), EM_LINELENGTH, line_start, 0));
  std::size_t best = line_start;
  int best_distance = -1;
  // The candidates include the line's end position. Positions of -1 are skipped, and on a tie the
  // earlier character wins because the comparison is strict.
  for (std::size_t candidate = line_start; candidate <= line_start + line_length; ++candidate) {
    const LRESULT place = ::SendMessageW(native(), EM_POSFROMCHAR, candidate, 0);
    if (place == -1) continue;
    const int distance = std::abs(static_cast<short>(LOWORD(place)) - x);
    if (best_distance < 0 || distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  // The chosen UTF-16 unit is mapped back to a GBK byte offset for the layer.
  return shown.ByteOffsetOf(best);
}

}  // namespace quillan::platform::win32
