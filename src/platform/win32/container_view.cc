/*
 * Registers the back end's window classes on first use and makes the native surface of a plain
 * window. The view keeps a solid brush for the layer window's background colour, rebuilding it
 * when colours or style change and painting with it on WM_ERASEBKGND. Mouse buttons on the surface
 * are offered to ReportMouseButton before any other handling, and the brush is freed when the
 * native window goes away.
 */
#include "platform/win32/container_view.h"

#include "platform/styles.h"
#include "platform/win32/static_view.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

constexpr wchar_t kSurfaceClass[] = L"QuillanSurface";
constexpr wchar_t kTopLevelClass[] = L"QuillanWindow";
// The extended styles of the layer window that are carried over to the native surface.
constexpr std::uint32_t kShownExStyles = kWsExClientEdge | kWsExStaticEdge | kWsExDlgModalFrame;

// Does nothing when the class is already registered, so a class is registered only once and later
// calls are cheap.
void Register(const wchar_t* name) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &window_class)) return;
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = ::DefWindowProcW;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // The classic dialog face, as the tool's window has always had.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  // The program's own icon (the first in its resources) until the window sets one.
  window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(1));
  window_class.lpszClassName = name;
  ::RegisterClassExW(&window_class);
}

}  // namespace

const wchar_t* ContainerView::SurfaceClass() {
  Register(kSurfaceClass);
  return kSurfaceClass;
}

const wchar_t* ContainerView::TopLevelClass() {
  Register(kTopLevelClass);
  return kTopLevelClass;
}

ContainerView::ContainerView(ViewHost& host, Hwnd hwnd, NoWindow) : View(host, hwnd) {}

ContainerView::ContainerView(ViewHost& host, Hwnd hwnd, HWND parent) : View(host, hwnd) {
  const DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                      NativeStyle(Style(), kWsBorder | kWsDlgFrame | kWsTabStop);
  // WS_EX_CONTROLPARENT lets dialog navigation such as Tab move into the surface's child windows.
  Attach(::CreateWindowExW(
      NativeStyle(ExStyle(), kShownExStyles) | WS_EX_CONTROLPARENT, SurfaceClass(), L"", style, 0,
      0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetWindowLongPtr(hwnd, kGwlpId) & 0xFFFF)),
      ::GetModuleHandleW(nullptr), nullptr));
}

void ContainerView::ApplyOwn(WindowChange change) {
  if (change == WindowChange::kColors || change == WindowChange::kStyle) ApplyBackground();
}

void ContainerView::ApplyBackground() {
  ColorRef text = kDefaultColor;
  ColorRef background = kDefaultColor;
  GetWindowColors(hwnd(), &text, &background);
  // An unchanged colour with a live brush needs no new brush and no repaint.
  if (background == background_color_ && background_ != nullptr) return;
  if (background_ != nullptr) ::DeleteObject(background_);
  background_ = nullptr;
  background_color_ = background;
  // The default colour leaves background_ null, so erasing falls to the class brush; otherwise the
  // brush takes the colour's low 24 bits, dropping any high byte.
  if (background != kDefaultColor) {
    background_ = ::CreateSolidBrush(static_cast<COLORREF>(background & 0x00FFFFFF));
  }
  ::InvalidateRect(native(), nullptr, TRUE);
}

LRESULT ContainerView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (ReportMouseButton(host(), hwnd(), message, wparam, lparam)) return 0;
  if (message == WM_ERASEBKGND && background_ != nullptr) {
    RECT area;
    ::GetClientRect(native(), &area);
    ::FillRect(reinterpret_cast<HDC>(wparam), &area, background_);
    // Returning 1 tells the system the background has been erased.
    return 1;
  }
  // WM_NCDESTROY is the last message the native window gets; the brush is freed then, and the
  // message still goes on to View.
  if (message == WM_NCDESTROY && background_ != nullptr) {
    ::DeleteObject(background_);
    background_ = nullptr;
  }
  return View::HandleMessage(message, wparam, lparam);
}

}  // namespace quillan::platform::win32
