/*
 * Mirrors a layer combo box control in a native COMBOBOX of the same kind, and for kinds with a
 * field binds the native edit child through an EditBinding. ApplyOwn takes each layer change and
 * copies the layer's items, current item, dropped state, text and selection onto the native
 * window, writing only what differs. OnCommand goes the other way: the user's choice of an item
 * and opening or closing of the list are posted as input to the layer control, which decides the
 * state that ApplyOwn then shows.
 */
#include "platform/win32/combo_box_view.h"

#include <algorithm>

#include "platform/control_messages.h"
#include "platform/controls/combo_box_control.h"
#include "platform/driver.h"
#include "platform/message_queue.h"
#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

// How many items the dropped list shows before it scrolls.
constexpr int kVisibleItems = 20;
// How long the layer may take to catch up with the user opening or closing the list.
constexpr ULONGLONG kDropReportLag = 1000;

// The combo kind bits of a style; a style with no kind bits (0) reads as a drop-down list.
std::uint32_t KindOf(std::uint32_t style) {
  const std::uint32_t kind = style & kCbsKindMask;
  return kind == 0 ? kCbsDropDownList : kind;
}

}  // namespace

// kind_ is fixed here from the style at creation; NeedsRebuild compares the current style's kind
// with it.
ComboBoxView::ComboBoxView(ViewHost& host, Hwnd hwnd, HWND parent)
    : View(host, hwnd), kind_(KindOf(Style())) {
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | CBS_AUTOHSCROLL | kind_ |
                      (Style() & kWsTabStop);
  // The native window's id is the low 16 bits of the layer control's id, the width of the id that
  // WM_COMMAND carries.
  HWND combo = ::CreateWindowExW(
      0, L"COMBOBOX", L"", style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetWindowLongPtr(hwnd, kGwlpId) & 0xFFFF)),
      ::GetModuleHandleW(nullptr), nullptr);
  Attach(combo);
  ::SendMessageW(combo, CB_SETMINVISIBLE, kVisibleItems, 0);
  // A drop-down list has no edit field, so field_ stays null and text and selection changes are
  // then ignored.
  if (kind_ != kCbsDropDownList) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (::GetComboBoxInfo(combo, &info) && info.hwndItem != nullptr) {
      // own_input is true because the field has no view of its own to take its keyboard and focus
      // messages.
      field_ = std::make_unique<EditBinding>(host, hwnd, TopLevel(), info.hwndItem,
                                             /*own_input=*/true);
    }
  }
}

// Drops the binding, which removes its subclass from the field, before the base View's destructor
// runs.
ComboBoxView::~ComboBoxView() { field_.reset(); }

// A change of kind cannot be applied to an existing native combo box, so it asks for a new view.
bool ComboBoxView::NeedsRebuild() const {
  return View::NeedsRebuild() || KindOf(Style()) != kind_;
}

void ComboBoxView::ApplyOwn(WindowChange change) {
  switch (change) {
    case WindowChange::kItems:
      // The current item is applied again after the items because rebuilding the native list
      // clears its selection.
      ApplyItems();
      ApplyCurrentItem();
      break;
    case WindowChange::kCurrentItem:
      ApplyCurrentItem();
      break;
    case WindowChange::kDropDown:
      ApplyDropDown();
      break;
    case WindowChange::kText:
      if (field_) {
        // After new text is shown the selection is applied again, since replacing the text moves
        // the native one.
        field_->ShowText(GetWindowText(hwnd()));
        ApplyEditSelection();
      }
      break;
    case WindowChange::kSelection:
      ApplyEditSelection();
      break;
    default:
      break;
  }
}

void ComboBoxView::ApplyGeometry() {
  // The native window's height is the field's with the list dropped below it.
  const Rect rect = WindowRect();
  // Room for 20 items of the default height plus 2 pixels; the native height includes it, so the
  // dropped list is not cut off.
  const int list_height = kComboBoxDefaultItemHeight * kVisibleItems + 2;
  ::MoveWindow(native(), ToNative(rect.left), ToNative(rect.top), ToNative(std::max(0, rect.Width())),
               ToNative(std::max(0, rect.Height()) + list_height), TRUE);
}

// Reads each item's GBK text from the layer control, converts it to UTF-16 and rebuilds the native
// list only when the items differ.
void ComboBoxView::ApplyItems() {
  const auto count = static_cast<int>(SendMessage(hwnd(), kCbGetCount, 0, 0));
  std::vector<std::wstring> items;
  for (int index = 0; index < count; ++index) {
    const LResult length = SendMessage(hwnd(), kCbGetLbTextLen, index, 0);
    // One byte beyond the length for the terminator; an error (negative length) gives a one-byte
    // buffer.
    std::string text(static_cast<std::size_t>(std::max<LResult>(length, 0)) + 1, '\0');
    const LResult copied =
        SendMessage(hwnd(), kCbGetLbText, index, reinterpret_cast<LParam>(text.data()));
    // Clamping the copied count to [0, length] makes a failed copy an empty item and never lets
    // the text exceed the reported length.
    text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
    items.push_back(GbkToUtf16(text));
  }
  // An unchanged list is left alone, keeping the native list's scroll position and selection.
  if (items == items_) return;
  items_ = std::move(items);
  ::SendMessageW(native(), CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items_) {
    ::SendMessageW(native(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
}

void ComboBoxView::ApplyCurrentItem() {
  auto current = static_cast<int>(SendMessage(hwnd(), kCbGetCurSel, 0, 0));
  // An index outside the items becomes -1, which CB_SETCURSEL takes as no selection.
  if (current < 0 || current >= static_cast<int>(items_.size())) current = -1;
  if (static_cast<int>(::SendMessageW(native(), CB_GETCURSEL, 0, 0)) != current) {
    ::SendMessageW(native(), CB_SETCURSEL, static_cast<WPARAM>(current), 0);
  }
  // Choosing an item writes its text into the field; the control's own text stays shown.
  if (field_) {
    ::SetWindowTextW(::GetWindow(native(), GW_CHILD), field_->shown().utf16().c_str());
  }
}

void ComboBoxView::ApplyDropDown() {
  const bool dropped = SendMessage(hwnd(), kCbGetDroppedState, 0, 0) != 0;
  const bool shown = ::SendMessageW(native(), CB_GETDROPPEDSTATE, 0, 0) != 0;
  // When both agree there is nothing to catch up with, so the wait for the layer ends.
  if (dropped == shown) {
    last_drop_report_ = 0;
    return;
  }
  // The layer is still taking the user's reports of opening and closing the list (a quick
  // open and close): its state lags behind the list's, which stays as the user left it.
  if (last_drop_report_ != 0 && ::GetTickCount64() - last_drop_report_ < kDropReportLag) return;
  // A list is never dropped for a native window that is not visible.
  if (dropped && !::IsWindowVisible(native())) return;
  ::SendMessageW(native(), CB_SHOWDROPDOWN, dropped, 0);
}

// Shows the layer's field selection; CB_GETEDITSEL fills start and end through the pointers.
void ComboBoxView::ApplyEditSelection() {
  if (!field_) return;
  int start = -1;
  int end = -1;
  const LResult packed = SendMessage(hwnd(), kCbGetEditSel, reinterpret_cast<WParam>(&start),
                                     reinterpret_cast<LParam>(&end));
  // If the pointers were left at -1, the positions are taken from the low and high words of the
  // packed result.
  if (start < 0 || end < 0) {
    start = LoWord(static_cast<std::uintptr_t>(packed));
    end = HiWord(static_cast<std::uintptr_t>(packed));
  }
  field_->ShowSelection(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
}

bool ComboBoxView::OnCommand(WORD, WORD code, LRESULT* result) {
  // While the layer's state is being shown, notifications caused by showing it are not sent back
  // as input.
  if (ShowingLayerState::Active()) return false;
  switch (code) {
    case CBN_SELCHANGE: {
      const auto chosen = static_cast<int>(::SendMessageW(native(), CB_GETCURSEL, 0, 0));
      // CB_ERR (negative) means no item is chosen and is not reported.
      if (chosen >= 0) PostInput(hwnd(), kWmDesktopChooseItem, static_cast<WParam>(chosen), 0);
      *result = 0;
      return true;
    }
    case CBN_DROPDOWN:
    case CBN_CLOSEUP:
      // 1 for opening and 0 for closing; the time is kept so ApplyDropDown waits up to
      // kDropReportLag before forcing the list.
      PostInput(hwnd(), kWmDesktopDropDown, code == CBN_DROPDOWN ? 1 : 0, 0);
      last_drop_report_ = ::GetTickCount64();
      *result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace quillan::platform::win32
