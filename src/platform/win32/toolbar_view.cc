/*
 * Mirrors a layer toolbar control onto a native comctl32 toolbar. The constructor creates the
 * native toolbar, and ApplyOwn sends style, button and image changes to ApplyToolbarStyle,
 * ApplyButtons and ApplyImages. Each of these reads the layer control through SendMessage and
 * writes the native toolbar through ::SendMessageW. Native clicks arrive through OnCommand,
 * OnButtonCommand or a TBN_DROPDOWN in OnNotify, and ReportClick posts them to the layer as
 * kWmDesktopButton. ReportClick then puts every native state back to the copy in buttons_, the
 * last button list read from the layer.
 */
#include "platform/win32/toolbar_view.h"

#include <algorithm>

#include "platform/controls/toolbar_control.h"
#include "platform/driver.h"
#include "platform/image_lists.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/win32/gbk_text.h"
#include "platform/win32/native_images.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

// The layer toolbar style bits shown natively; NativeStyle only masks, so these bits reach the
// native toolbar with their values unchanged.
constexpr std::uint32_t kShownStyles =
    kTbStyleToolTips | kTbStyleWrapable | kTbStyleFlat | kTbStyleList | kCcsNoDivider;
// The layer places and sizes the toolbar itself.
constexpr DWORD kPlacedByLayer = CCS_NORESIZE | CCS_NOPARENTALIGN;

// Converts through uint32 so that a negative command keeps only its low 32 bits and is not
// sign-extended when WParam is wider.
WParam CommandParam(std::int32_t command) {
  return static_cast<WParam>(static_cast<std::uint32_t>(command));
}

// The first call passes no buffer and is taken as the length. The second call fills length plus
// one characters, leaving room for the terminator. The result is cut to the copied count, clamped
// to [0, length], so a failing second call (a negative count) gives an empty string.
std::string ButtonText(Hwnd toolbar, std::int32_t command) {
  const LResult length = SendMessage(toolbar, kTbGetButtonText, CommandParam(command), 0);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LResult copied = SendMessage(toolbar, kTbGetButtonText, CommandParam(command),
                                     reinterpret_cast<LParam>(text.data()));
  text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
  return text;
}

// The tip fills a fixed buffer. The returned length is clamped to [0, kToolTipTextSize - 1], so an
// overlong or negative answer never reads past the buffer.
std::string ButtonTip(Hwnd toolbar, std::int32_t command) {
  char buffer[kToolTipTextSize] = {};
  const LResult length = SendMessage(toolbar, kTbGetToolTipText, CommandParam(command),
                                     reinterpret_cast<LParam>(buffer));
  return std::string(buffer, static_cast<std::size_t>(std::clamp<LResult>(
                                 length, 0, static_cast<LResult>(kToolTipTextSize - 1))));
}

}  // namespace

// The native toolbar's control id is the low 16 bits of the layer window's id, so the LOWORD of
// its WM_COMMAND matches. It starts at zero size until ApplyGeometry places it.
// TB_BUTTONSTRUCTSIZE is sent before any button is added.
ToolbarView::ToolbarView(ViewHost& host, Hwnd hwnd, HWND parent) : View(host, hwnd) {
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kPlacedByLayer | NativeStyle(Style(), kShownStyles);
  HWND toolbar = ::CreateWindowExW(
      0, TOOLBARCLASSNAMEW, L"", style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetWindowLongPtr(hwnd, kGwlpId) & 0xFFFF)),
      ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // Subclasses the toolbar so that its messages reach HandleMessage.
  Attach(toolbar);
}

ToolbarView::~ToolbarView() {
  // The native toolbar goes right after (nothing draws it in between).
  for (HIMAGELIST& list : images_) {
    // Each list was made by NativeImageList in ApplyImages and belongs to this view.
    if (list != nullptr) ::ImageList_Destroy(list);
  }
}

// The other changes (geometry, font, colours, focus) are handled by View::Apply before it calls
// this.
void ToolbarView::ApplyOwn(WindowChange change) {
  switch (change) {
    case WindowChange::kStyle:
      ApplyToolbarStyle();
      break;
    case WindowChange::kButtons:
      ApplyButtons();
      break;
    case WindowChange::kImages:
      ApplyImages();
      break;
    default:
      break;
  }
}

// Native bits outside kShownStyles are kept as the toolbar has them. The placement bits are always
// added back so that the layer keeps placing the toolbar. TB_SETSTYLE is sent only on a
// difference.
void ToolbarView::ApplyToolbarStyle() {
  const DWORD current = static_cast<DWORD>(::SendMessageW(native(), TB_GETSTYLE, 0, 0));
  const DWORD wanted = (current & ~kShownStyles) | kPlacedByLayer | NativeStyle(Style(), kShownStyles);
  if (wanted != current) ::SendMessageW(native(), TB_SETSTYLE, 0, static_cast<LPARAM>(wanted));
  // Only the drop-down arrow flag is carried over; the send replaces the whole native extended
  // style, so any other extended bit is cleared.
  const auto ex_style = static_cast<DWORD>(SendMessage(hwnd(), kTbGetExtendedStyle, 0, 0));
  ::SendMessageW(native(), TB_SETEXTENDEDSTYLE, 0,
                 (ex_style & kTbStyleExDrawDdArrows) != 0 ? TBSTYLE_EX_DRAWDDARROWS : 0);
}

// Reads the layer buttons in index order. The first index that kTbGetButton fails to return ends
// the list early.
std::vector<ToolbarView::Button> ToolbarView::LayerButtons() const {
  const Hwnd toolbar = hwnd();
  const auto count = static_cast<int>(SendMessage(toolbar, kTbButtonCount, 0, 0));
  std::vector<Button> buttons;
  for (int index = 0; index < count; ++index) {
    TbButton button;
    if (SendMessage(toolbar, kTbGetButton, static_cast<WParam>(index),
                    reinterpret_cast<LParam>(&button)) == 0) {
      break;
    }
    Button shown;
    shown.command = button.command;
    // The states have the native numbers; a check button is shown as a plain one whose
    // checked state only the control sets, so that a click cannot turn it over natively.
    shown.state = button.state & (TBSTATE_CHECKED | TBSTATE_PRESSED | TBSTATE_ENABLED |
                                  TBSTATE_HIDDEN | TBSTATE_INDETERMINATE);
    // A native separator takes its width from iBitmap, so the image field carries
    // kToolbarSeparatorWidth.
    if ((button.style & kTbStyleSep) != 0) {
      shown.style = BTNS_SEP;
      shown.image = kToolbarSeparatorWidth;
    } else {
      shown.style = BTNS_BUTTON | ((button.style & kTbStyleDropDown) != 0 ? BTNS_DROPDOWN : 0);
      // A negative layer image means no picture.
      shown.image = button.image < 0 ? I_IMAGENONE : button.image;
      shown.text = GbkToUtf16(ButtonText(toolbar, button.command));
    }
    buttons.push_back(std::move(shown));
  }
  return buttons;
}

// When the commands, images, styles and texts all match buttons_, only the changed states are
// sent. For example, checking one button sends a single TB_SETSTATE. Adding a button changes the
// size, so all native buttons are deleted and added again.
void ToolbarView::ApplyButtons() {
  std::vector<Button> wanted = LayerButtons();
  bool same_buttons = wanted.size() == buttons_.size();
  for (std::size_t i = 0; same_buttons && i < wanted.size(); ++i) {
    // Only the states may differ for the buttons to stay.
    const Button& a = wanted[i];
    const Button& b = buttons_[i];
    same_buttons = a.command == b.command && a.image == b.image && a.style == b.style &&
                   a.text == b.text;
  }
  if (!same_buttons) {
    // Always deletes index 0 until none are left.
    while (::SendMessageW(native(), TB_BUTTONCOUNT, 0, 0) > 0) {
      ::SendMessageW(native(), TB_DELETEBUTTON, 0, 0);
    }
    std::vector<TBBUTTON> native_buttons;
    for (const Button& button : wanted) {
      TBBUTTON native_button{};
      native_button.iBitmap = button.image;
      native_button.idCommand = button.command;
      native_button.fsState = button.state;
      native_button.fsStyle = button.style;
      // Copied by the toolbar.
      native_button.iString =
          button.text.empty() ? -1 : reinterpret_cast<INT_PTR>(button.text.c_str());
      native_buttons.push_back(native_button);
    }
    ::SendMessageW(native(), TB_ADDBUTTONSW, native_buttons.size(),
                   reinterpret_cast<LPARAM>(native_buttons.data()));
  } else {
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const WPARAM command = CommandParam(wanted[i].command);
      if (static_cast<BYTE>(::SendMessageW(native(), TB_GETSTATE, command, 0)) != wanted[i].state) {
        ::SendMessageW(native(), TB_SETSTATE, command, MAKELPARAM(wanted[i].state, 0));
      }
    }
  }
  // The cache now holds the buttons that were just shown; ReportClick and the next comparison both
  // use it.
  buttons_ = std::move(wanted);
  // The control keeps its indent to itself; its first shown button sits there.
  for (std::size_t index = 0; index < buttons_.size(); ++index) {
    Rect rect;
    // The first index for which the layer reports a rectangle sets the indent: its left edge in
    // native pixels, never below 0.
    if (SendMessage(hwnd(), kTbGetItemRect, index, reinterpret_cast<LParam>(&rect)) != 0) {
      ::SendMessageW(native(), TB_SETINDENT, ToNative(std::max(0, rect.left)), 0);
      break;
    }
  }
}

// Handles the normal, hot and disabled lists in that order. Each one is copied natively at the
// current Dpi and given to the toolbar.
void ToolbarView::ApplyImages() {
  constexpr std::uint32_t kGet[3] = {kTbGetImageList, kTbGetHotImageList, kTbGetDisabledImageList};
  constexpr UINT kSet[3] = {TB_SETIMAGELIST, TB_SETHOTIMAGELIST, TB_SETDISABLEDIMAGELIST};
  for (int i = 0; i < 3; ++i) {
    const auto list = static_cast<HImageList>(SendMessage(hwnd(), kGet[i], 0, 0));
    HIMAGELIST native_list = NativeImageList(list, Dpi());
    ::SendMessageW(native(), kSet[i], 0, reinterpret_cast<LPARAM>(native_list));
    // The old copy is destroyed only after the toolbar holds the new one, so the toolbar never
    // refers to a destroyed list.
    if (images_[i] != nullptr) ::ImageList_Destroy(images_[i]);
    images_[i] = native_list;
  }
  // A zero bitmap size applies only when the normal list is null.
  if (images_[0] == nullptr) {
    // No pictures: the buttons are as small as their texts.
    ::SendMessageW(native(), TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
  }
  ::SendMessageW(native(), TB_AUTOSIZE, 0, 0);
  ::InvalidateRect(native(), nullptr, TRUE);
}

// The base class applies font and geometry at the new scale. The image lists are copied again at
// the new Dpi.
void ToolbarView::ApplyScale() {
  View::ApplyScale();
  // Marks the native changes below as coming from the layer, so handlers such as OnCommand do not
  // report them back as clicks.
  ShowingLayerState showing;
  ApplyImages();
  // The indent of the first button is in pixels too.
  ApplyButtons();
}

void ToolbarView::ReportClick(std::int32_t command, bool arrow) {
  // lparam is 1 for a click on a drop-down arrow and 0 for the button itself.
  PostInput(hwnd(), kWmDesktopButton, CommandParam(command), arrow ? 1 : 0);
  // The native button turned its pressed look off (or on) by itself; the control's states
  // are what shows.
  ShowingLayerState showing;
  for (const Button& button : buttons_) {
    const WPARAM param = CommandParam(button.command);
    if (static_cast<BYTE>(::SendMessageW(native(), TB_GETSTATE, param, 0)) != button.state) {
      ::SendMessageW(native(), TB_SETSTATE, param, MAKELPARAM(button.state, 0));
    }
  }
}

// A command caused while the view itself is changing the toolbar is not a user click. The id is
// cast to int16, so 0xFFFF becomes the command -1.
bool ToolbarView::OnCommand(WORD id, WORD, LRESULT* result) {
  if (ShowingLayerState::Active()) return false;
  ReportClick(static_cast<std::int16_t>(id), /*arrow=*/false);
  *result = 0;
  return true;
}

bool ToolbarView::OnButtonCommand(WORD command) {
  // RouteControlMessage offers an id without a control to every child. This toolbar takes it only
  // if it has a button with that command, because TB_COMMANDTOINDEX gives -1 otherwise.
  if (::SendMessageW(native(), TB_COMMANDTOINDEX, command, 0) < 0) return false;
  ReportClick(static_cast<std::int16_t>(command), /*arrow=*/false);
  return true;
}

bool ToolbarView::OnNotify(NMHDR* header, LRESULT* result) {
  // The tip request comes from the toolbar's tool tip window, not from the toolbar, so it is
  // matched against TB_GETTOOLTIPS. idFrom is the button's command.
  if (header->code == TTN_GETDISPINFOW) {
    const auto tips = reinterpret_cast<HWND>(::SendMessageW(native(), TB_GETTOOLTIPS, 0, 0));
    if (tips == nullptr || header->hwndFrom != tips) return false;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    // Asked of the control each time, as it may change its tips.
    tip_ = GbkToUtf16(ButtonTip(hwnd(), static_cast<std::int32_t>(header->idFrom)));
    // The pointer must stay valid after this returns, so the text lives in the member tip_.
    info->lpszText = tip_.data();
    info->hinst = nullptr;
    *result = 0;
    return true;
  }
  if (header->hwndFrom != native()) return false;
  // A click on a button's drop-down arrow is reported with arrow set to true.
  if (header->code == TBN_DROPDOWN) {
    ReportClick(reinterpret_cast<NMTOOLBARW*>(header)->iItem, /*arrow=*/true);
    *result = TBDDRET_DEFAULT;
    return true;
  }
  return false;
}

}  // namespace quillan::platform::win32
