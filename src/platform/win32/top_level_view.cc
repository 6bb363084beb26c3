#include "platform/win32/top_level_view.h"

#include <algorithm>
#include <string>

#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gbk_text.h"
#include "platform/win32/native_images.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

constexpr std::uint32_t kFrameStyles = kWsCaption | kWsSysMenu | kWsThickFrame | kWsBorder |
                                       kWsDlgFrame | kWsPopup;
constexpr std::uint32_t kBoxStyles = kWsMinimizeBox | kWsMaximizeBox;
constexpr std::uint32_t kShownExStyles = kWsExTopmost | kWsExToolWindow | kWsExDlgModalFrame |
                                         kWsExClientEdge | kWsExStaticEdge;

DWORD NativeTopLevelStyle(std::uint32_t style) {
  DWORD native = WS_CLIPCHILDREN | NativeStyle(style, kFrameStyles);
  // The minimise and maximise boxes share their bits with WS_GROUP and WS_TABSTOP: they
  // mean boxes only where there is a window menu.
  if ((style & kWsSysMenu) != 0) native |= NativeStyle(style, kBoxStyles);
  return native;
}

DWORD NativeTopLevelExStyle(std::uint32_t ex_style, bool owned) {
  DWORD native = NativeStyle(ex_style, kShownExStyles) | WS_EX_CONTROLPARENT;
  // Owned and tool windows stay off the taskbar, as on the classic desktop.
  if (!owned && (ex_style & kWsExToolWindow) == 0) native |= WS_EX_APPWINDOW;
  return native;
}

}  // namespace

TopLevelView::TopLevelView(ViewHost& host, Hwnd hwnd, HWND owner)
    : ContainerView(host, hwnd, NoWindow{}) {
  const std::wstring title = GbkToUtf16(GetWindowText(hwnd));
  Attach(::CreateWindowExW(NativeTopLevelExStyle(ExStyle(), owner != nullptr), TopLevelClass(),
                           title.c_str(), NativeTopLevelStyle(Style()), CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr));
  // The scale of the monitor it is made on; WM_DPICHANGED tells of another one later.
  if (native() != nullptr) host.OnDpiChanged(hwnd, WindowDpi(native()));
}

TopLevelView::~TopLevelView() {
  if (icon_ != nullptr) ::DestroyIcon(icon_);
}

void TopLevelView::ApplyScale() {
  ShowingLayerState showing;
  ApplyFont();
}

void TopLevelView::ApplyOwn(WindowChange change) {
  ContainerView::ApplyOwn(change);
  switch (change) {
    case WindowChange::kStyle:
      ApplyStyle();
      break;
    case WindowChange::kText:
      ApplyTitle();
      break;
    case WindowChange::kIcon:
      ApplyIcon();
      break;
    case WindowChange::kZOrder:
      ApplyZOrder();
      break;
    default:
      break;
  }
}

Point TopLevelView::LayerClientOrigin() const {
  Rect rect;
  GetWindowRect(hwnd(), &rect);
  const Rect insets = FrameInsets(Style(), ExStyle());
  return Point{rect.left + insets.left, rect.top + insets.top};
}

void TopLevelView::AddFrame(RECT* rect) const {
  // The frame the window has now, where it has one to measure: it is what the desktop draws
  // (at the window's scale, with the desktop's theme), whatever a computation from the styles
  // would say.
  RECT outer{};
  RECT inner{};
  if (!::IsIconic(native()) && ::GetWindowRect(native(), &outer) &&
      ::GetClientRect(native(), &inner) && inner.right > 0 && inner.bottom > 0) {
    ::MapWindowPoints(native(), nullptr, reinterpret_cast<POINT*>(&inner), 2);
    rect->left -= inner.left - outer.left;
    rect->top -= inner.top - outer.top;
    rect->right += outer.right - inner.right;
    rect->bottom += outer.bottom - inner.bottom;
    return;
  }
  AdjustWindowRectForDpi(rect, static_cast<DWORD>(::GetWindowLongW(native(), GWL_STYLE)),
                         static_cast<DWORD>(::GetWindowLongW(native(), GWL_EXSTYLE)), Dpi());
}

void TopLevelView::ApplyLayerSize() {
  Rect client;
  GetClientRect(hwnd(), &client);
  RECT rect{0, 0, ToNative(std::max(1, client.Width())), ToNative(std::max(1, client.Height()))};
  AddFrame(&rect);
  ::SetWindowPos(native(), nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TopLevelView::ApplyGeometry() {
  // The layer's client area is the native one, in the same place on the screen; the native
  // frame, whatever its size on this desktop, goes around it.
  const Point origin = LayerClientOrigin();
  Rect client;
  GetClientRect(hwnd(), &client);
  POINT corner{ToNative(origin.x), ToNative(origin.y)};
  // A window already there to a layer pixel (one the user moved, whose place went to the
  // layer in its coarser pixels) stays where it is to the native pixel.
  POINT now{0, 0};
  if (!::IsIconic(native()) && ::ClientToScreen(native(), &now) && ToLayer(now.x) == origin.x &&
      ToLayer(now.y) == origin.y) {
    corner = now;
  }
  RECT rect{corner.x, corner.y, corner.x + ToNative(std::max(1, client.Width())),
            corner.y + ToNative(std::max(1, client.Height()))};
  AddFrame(&rect);
  placed_origin_ = origin;
  ::SetWindowPos(native(), nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TopLevelView::ApplyVisibility() {
  const std::uint32_t style = Style();
  if ((style & kWsVisible) == 0) {
    if (::IsWindowVisible(native())) ::ShowWindow(native(), SW_HIDE);
    return;
  }
  int command = SW_SHOWNORMAL;
  if ((style & kWsMinimize) != 0) {
    command = SW_SHOWMINIMIZED;
  } else if ((style & kWsMaximize) != 0) {
    command = SW_SHOWMAXIMIZED;
  } else if (shown_once_ && !::IsIconic(native()) && !::IsZoomed(native())) {
    command = SW_SHOWNA;
  }
  if (command == SW_SHOWNA && ::IsWindowVisible(native())) return;
  ::ShowWindow(native(), command);
  if (!shown_once_) {
    shown_once_ = true;
    ::SetForegroundWindow(native());
    RestoreLayerFocus();
  }
}

void TopLevelView::ApplyStyle() {
  const bool owned = ::GetWindow(native(), GW_OWNER) != nullptr;
  const DWORD current = static_cast<DWORD>(::GetWindowLongW(native(), GWL_STYLE));
  const DWORD wanted =
      (current & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED)) | NativeTopLevelStyle(Style());
  const DWORD current_ex = static_cast<DWORD>(::GetWindowLongW(native(), GWL_EXSTYLE));
  const DWORD wanted_ex = NativeTopLevelExStyle(ExStyle(), owned);
  if (wanted != current || (wanted_ex & ~WS_EX_TOPMOST) != (current_ex & ~WS_EX_TOPMOST)) {
    ::SetWindowLongW(native(), GWL_STYLE, static_cast<LONG>(wanted));
    ::SetWindowLongW(native(), GWL_EXSTYLE, static_cast<LONG>(wanted_ex & ~WS_EX_TOPMOST));
    ::SetWindowPos(native(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ApplyGeometry();
  }
  // Topmost goes through SetWindowPos, as the desktop wants it.
  const bool topmost = (ExStyle() & kWsExTopmost) != 0;
  if (((current_ex & WS_EX_TOPMOST) != 0) != topmost) {
    ::SetWindowPos(native(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TopLevelView::ApplyTitle() {
  const std::wstring title = GbkToUtf16(GetWindowText(hwnd()));
  ::SetWindowTextW(native(), title.c_str());
}

void TopLevelView::ApplyIcon() {
  const auto icon = static_cast<HIcon>(SendMessage(hwnd(), kWmGetIcon, 1, 0));
  HICON native_icon = NativeIcon(icon);
  ::SendMessageW(native(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(native_icon));
  ::SendMessageW(native(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(native_icon));
  if (icon_ != nullptr) ::DestroyIcon(icon_);
  icon_ = native_icon;
}

void TopLevelView::ApplyZOrder() {
  if (GetWindow(hwnd(), kGwHwndFirst) == hwnd() && ::IsWindowVisible(native())) {
    ::SetWindowPos(native(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TopLevelView::RestoreLayerFocus() {
  const Hwnd focus = GetFocus();
  if (focus == kNullHwnd || !IsChild(hwnd(), focus)) return;
  if (View* view = host().FindView(focus)) view->TakeFocus();
}

void TopLevelView::ReportMove() {
  if (::IsIconic(native())) return;
  POINT corner{0, 0};
  ::ClientToScreen(native(), &corner);
  const Point origin{ToLayer(corner.x), ToLayer(corner.y)};
  // Where the layer put it (or where a report already went): nothing new.
  if (origin == placed_origin_ || origin == LayerClientOrigin()) return;
  placed_origin_ = origin;
  const Rect insets = FrameInsets(Style(), ExStyle());
  PostInput(hwnd(), kWmDesktopMoved, static_cast<WParam>(origin.x - insets.left),
            origin.y - insets.top);
}

LRESULT TopLevelView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      // The layer decides whether the window closes.
      PostInput(hwnd(), kWmSysCommand, kScClose, 0);
      return 0;
    case WM_DPICHANGED: {
      // The window is now on a monitor of another scale (or the user changed the scale):
      // everything inside is shown at the new one, and the window takes the place and size
      // the desktop suggests, which keep it where the user put it and as large to the eye.
      host().OnDpiChanged(hwnd(), LOWORD(wparam));
      if (const auto* suggested = reinterpret_cast<const RECT*>(lparam)) {
        ::SetWindowPos(native(), nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // The client area stays the layer's at the new scale (the suggestion may be off by the
      // rounding of the frame); the place the desktop chose is reported to the layer.
      ApplyLayerSize();
      // Every part was drawn at the old scale; overlapping labels repaint only in part.
      ::RedrawWindow(native(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = PassOn(message, wparam, lparam);
      if (!ShowingLayerState::Active()) ReportMove();
      return result;
    }
    case WM_ACTIVATE: {
      const LRESULT result = PassOn(message, wparam, lparam);
      if (LOWORD(wparam) == WA_INACTIVE) {
        host().ReleaseKeys();
      } else if (HIWORD(wparam) == 0) {
        RestoreLayerFocus();
      }
      return result;
    }
    case WM_SETFOCUS:
      // The desktop gives the window itself the focus when it is activated; the layer's focus
      // window inside it takes it.
      if (!ShowingLayerState::Active()) RestoreLayerFocus();
      return PassOn(message, wparam, lparam);
    default:
      return ContainerView::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace quillan::platform::win32
