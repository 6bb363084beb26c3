/*
 * Shows a layer static control through a native Win32 STATIC child window. Layer style bits are
 * mapped to native ones, keeping only the bits in kShownStyles and kShownExStyles, and picture
 * kinds appear as empty text. When a control has kSsNotify, its mouse button messages become layer
 * messages with DPI-scaled coordinates, posted to the layer window. Style and text changes on the
 * layer window reach the native one through ApplyOwn.
 */
#include "platform/win32/static_view.h"

#include "platform/control_messages.h"
#include "platform/driver.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/win32/dpi.h"
#include "platform/window.h"
#include "platform/window_class.h"

namespace quillan::platform::win32 {
namespace {

constexpr std::uint32_t kShownStyles =
    kSsTypeMask | kSsNoPrefix | kSsNotify | kSsCenterImage | kSsSunken | kWsBorder;
constexpr std::uint32_t kShownExStyles = kWsExClientEdge | kWsExStaticEdge;

bool ShowsText(std::uint32_t style) {
  const std::uint32_t type = style & kSsTypeMask;
  return type == kSsLeft || type == kSsCenter || type == kSsRight;
}

DWORD NativeStaticStyle(std::uint32_t style) {
  DWORD native = WS_CHILD | WS_CLIPSIBLINGS | NativeStyle(style, kShownStyles);
  // Kinds that the layer does not show (pictures) show as an empty text.
  const std::uint32_t type = style & kSsTypeMask;
  // Clearing the type bits leaves a text kind, and ApplyText gives that window an empty text.
  if (!ShowsText(style) && type != kSsEtchedFrame) native &= ~static_cast<DWORD>(kSsTypeMask);
  return native;
}

WParam MouseKeyFlags(WPARAM native) {
  WParam flags = 0;
  if ((native & MK_LBUTTON) != 0) flags |= kMkLButton;
  if ((native & MK_RBUTTON) != 0) flags |= kMkRButton;
  if ((native & MK_SHIFT) != 0) flags |= kMkShift;
  if ((native & MK_CONTROL) != 0) flags |= kMkControl;
  return flags;
}

bool TakesDoubleClicks(Hwnd hwnd) {
  WindowClass window_class;
  return GetClassInfo(GetClassName(hwnd), &window_class) && (window_class.style & kCsDblClks) != 0;
}

}  // namespace

bool ReportMouseButton(ViewHost& host, Hwnd target, UINT message, WPARAM wparam, LPARAM lparam) {
  std::uint32_t layer_message = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      layer_message = kWmLButtonDown;
      break;
    case WM_LBUTTONUP:
      layer_message = kWmLButtonUp;
      break;
    case WM_RBUTTONDOWN:
      layer_message = kWmRButtonDown;
      break;
    case WM_RBUTTONUP:
      layer_message = kWmRButtonUp;
      break;
    case WM_LBUTTONDBLCLK:
      // A class without kCsDblClks gets a double click as a second button press, matching what
      // Windows does for such classes.
      layer_message = TakesDoubleClicks(target) ? kWmLButtonDblClk : kWmLButtonDown;
      break;
    default:
      return false;
  }
  // A disabled window takes no mouse input.
  if (!IsWindowEnabled(target)) return true;
  const int dpi = host.DpiOf(target);
  // The casts to short keep negative coordinates, which occur when the pointer is left of or above
  // the window while captured.
  const int x = ScaleFromDpi(static_cast<short>(LOWORD(lparam)), dpi);
  const int y = ScaleFromDpi(static_cast<short>(HIWORD(lparam)), dpi);
  PostInput(target, layer_message, MouseKeyFlags(wparam),
            MakeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
  return true;
}

StaticView::StaticView(ViewHost& host, Hwnd hwnd, HWND parent) : View(host, hwnd) {
  // The layer window's id, cut to its low 16 bits, goes in the HMENU argument, which is how Win32
  // gives a child window its control id.
  Attach(::CreateWindowExW(
      NativeStyle(ExStyle(), kShownExStyles), L"STATIC", L"", NativeStaticStyle(Style()), 0, 0, 0,
      0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetWindowLongPtr(hwnd, kGwlpId) & 0xFFFF)),
      ::GetModuleHandleW(nullptr), nullptr));
}

LRESULT StaticView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages that ReportMouseButton does not take, and every message of a control without
  // kSsNotify, go on to View.
  if ((Style() & kSsNotify) != 0 && ReportMouseButton(host(), hwnd(), message, wparam, lparam)) {
    return 0;
  }
  return View::HandleMessage(message, wparam, lparam);
}

void StaticView::ApplyOwn(WindowChange change) {
  switch (change) {
    case WindowChange::kStyle:
      ApplyStyle();
      // A style change can switch between a text kind and a picture kind, so the text is set
      // again.
      ApplyText();
      break;
    case WindowChange::kText:
      ApplyText();
      break;
    default:
      break;
  }
}

void StaticView::ApplyStyle() {
  const DWORD current = static_cast<DWORD>(::GetWindowLongW(native(), GWL_STYLE));
  // Visibility and the disabled state are kept from the native window; extended bits outside
  // kShownExStyles are kept as well.
  const DWORD wanted = (current & (WS_VISIBLE | WS_DISABLED)) | NativeStaticStyle(Style());
  const DWORD current_ex = static_cast<DWORD>(::GetWindowLongW(native(), GWL_EXSTYLE));
  const DWORD wanted_ex = (current_ex & ~kShownExStyles) | NativeStyle(ExStyle(), kShownExStyles);
  // When nothing differs it returns early, so no frame recalculation or repaint happens; otherwise
  // SWP_FRAMECHANGED makes border changes take effect.
  if (wanted == current && wanted_ex == current_ex) return;
  ::SetWindowLongW(native(), GWL_STYLE, static_cast<LONG>(wanted));
  ::SetWindowLongW(native(), GWL_EXSTYLE, static_cast<LONG>(wanted_ex));
  ::SetWindowPos(native(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ::InvalidateRect(native(), nullptr, TRUE);
}

void StaticView::ApplyText() {
  // The layer keeps window text in GBK, which is converted to UTF-16 for the wide call.
  const std::wstring text = ShowsText(Style()) ? GbkToUtf16(GetWindowText(hwnd())) : std::wstring();
  ::SetWindowTextW(native(), text.c_str());
}

}  // namespace quillan::platform::win32
