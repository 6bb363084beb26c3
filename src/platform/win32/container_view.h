// The view of a plain window (ControlKind::kWindow): a native window of the back end's own
// class that holds the native windows of its children, draws the window's background and
// reports clicks on its own surface. Top-level windows are such a window with a frame.
#ifndef QUILLAN_PLATFORM_WIN32_CONTAINER_VIEW_H_
#define QUILLAN_PLATFORM_WIN32_CONTAINER_VIEW_H_

#include "platform/win32/view.h"

namespace quillan::platform::win32 {

class ContainerView : public View {
 public:
  ContainerView(ViewHost& host, Hwnd hwnd, HWND parent);

  HWND content() const override { return native(); }

 protected:
  // For a top-level window, which makes its own native window.
  struct NoWindow {};
  ContainerView(ViewHost& host, Hwnd hwnd, NoWindow);

  void ApplyOwn(WindowChange change) override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  // The back end's window classes, registered on first use.
  static const wchar_t* SurfaceClass();
  static const wchar_t* TopLevelClass();

 private:
  void ApplyBackground();

  HBRUSH background_ = nullptr;
  ColorRef background_color_ = 0;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_CONTAINER_VIEW_H_
