// The view of a plain window (ControlKind::kWindow): a GtkEventBox, which draws the window's
// background and reports clicks on its own surface, holding a GtkFixed for the children at
// their rectangles. Top-level windows put the same surface into a GtkWindow.
#ifndef QUILLAN_PLATFORM_GTK_CONTAINER_VIEW_H_
#define QUILLAN_PLATFORM_GTK_CONTAINER_VIEW_H_

#include <string>

#include "platform/gtk/view.h"

namespace quillan::platform::gtk {

class ContainerView : public View {
 public:
  ContainerView(ViewHost& host, Hwnd hwnd);
  ~ContainerView() override;

  GtkFixed* content() const override { return GTK_FIXED(fixed_); }

 protected:
  // Builds the surface without making it the outer widget: a top-level window puts it into
  // its GtkWindow.
  struct SurfaceOnly {};
  ContainerView(ViewHost& host, Hwnd hwnd, SurfaceOnly);

  void ApplyOwn(WindowChange change) override;
  GtkWidget* surface() const { return surface_; }

 private:
  // A child window's client area sits inside its frame, which the surface draws.
  void ApplyClientInsets();
  void ApplyFrame();
  static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer view);

  GtkWidget* surface_;
  GtkWidget* fixed_;
  Point client_offset_;
  GtkCssProvider* frame_sheet_ = nullptr;
  std::string frame_sheet_text_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_CONTAINER_VIEW_H_
