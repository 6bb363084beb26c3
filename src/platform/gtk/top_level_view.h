// The view of a top-level window: a GtkWindow whose content is the client area (the window
// manager draws the frame), placed where the layer puts the window, with the title, icon,
// border and state the styles ask for, and the keyboard of the window (keyboard_input.h).
#ifndef QUILLAN_PLATFORM_GTK_TOP_LEVEL_VIEW_H_
#define QUILLAN_PLATFORM_GTK_TOP_LEVEL_VIEW_H_

#include <memory>

#include "platform/gtk/container_view.h"
#include "platform/gtk/keyboard_input.h"

namespace quillan::platform::gtk {

class TopLevelView final : public ContainerView {
 public:
  TopLevelView(ViewHost& host, Hwnd hwnd);
  ~TopLevelView() override;

  GtkWindow* gtk_window() const override { return GTK_WINDOW(window_); }

 protected:
  void ApplyOwn(WindowChange change) override;
  void ApplyGeometry() override;
  void ApplyVisibility() override;

 private:
  void ApplyStyle();
  void ApplyTitle();
  void ApplyIcon();
  void ApplyOwner();
  void ApplyZOrder();
  // Where the client area's top-left corner is on the screen as the layer places the window.
  Point LayerClientOrigin() const;

  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer view);
  static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer view);
  static void OnFocusVisible(GObject* window, GParamSpec* property, gpointer view);
  static void OnSetFocus(GtkWindow* window, GtkWidget* widget, gpointer view);

  GtkWidget* window_;
  std::unique_ptr<KeyboardInput> keyboard_;
  // The client-area origin the window was last put at, or seen at and reported.
  Point placed_origin_{-1, -1};
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_TOP_LEVEL_VIEW_H_
