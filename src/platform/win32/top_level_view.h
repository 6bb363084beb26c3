// The view of a top-level window: a native overlapped window whose client area is the layer
// window's client area, placed where the layer puts it, with the title, icon, frame and state
// the styles ask for. A close request and a move by the user go to the layer, which decides.
#ifndef QUILLAN_PLATFORM_WIN32_TOP_LEVEL_VIEW_H_
#define QUILLAN_PLATFORM_WIN32_TOP_LEVEL_VIEW_H_

#include "platform/win32/container_view.h"

namespace quillan::platform::win32 {

class TopLevelView final : public ContainerView {
 public:
  // `owner`: the native window of the layer window's owner, null for none.
  TopLevelView(ViewHost& host, Hwnd hwnd, HWND owner);
  ~TopLevelView() override;

  // The window keeps the place and size the desktop gave it for the new scale; the font of
  // the window itself follows.
  void ApplyScale() override;

 protected:
  void ApplyOwn(WindowChange change) override;
  void ApplyGeometry() override;
  void ApplyVisibility() override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void ApplyStyle();
  void ApplyTitle();
  void ApplyIcon();
  void ApplyZOrder();
  // Where the client area's top-left corner is on the screen as the layer places the window
  // (layer pixels).
  Point LayerClientOrigin() const;
  // Widens a client rectangle (native pixels, on the screen) by the window's frame.
  void AddFrame(RECT* rect) const;
  // Gives the native window the layer's size where it is.
  void ApplyLayerSize();
  void ReportMove();
  void RestoreLayerFocus();

  HICON icon_ = nullptr;
  Point placed_origin_{-1, -1};
  bool shown_once_ = false;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_TOP_LEVEL_VIEW_H_
