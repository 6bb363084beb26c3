// A view shows one window of the layer with GTK widgets. The base class shows what every
// window has (place in its parent, visibility, enabling, font and colours, cursor, accessible
// name, focus); each kind of window adds its own widgets and aspects in a subclass.
#ifndef QUILLAN_PLATFORM_GTK_VIEW_H_
#define QUILLAN_PLATFORM_GTK_VIEW_H_

#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "platform/driver.h"
#include "platform/gtk/signal_connections.h"
#include "platform/types.h"

namespace quillan::platform::gtk {

class View;

// What views need from the back end that holds them.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  // The view of a window, null when it has none.
  virtual View* FindView(Hwnd hwnd) = 0;
  // The desktop's warning sound, for input the layer cannot take.
  virtual void Beep() = 0;
  // The family of the desktop's interface font (UTF-8).
  virtual const std::string& DesktopFontFamily() = 0;
};

// The window a widget shows (the nearest one up the widget tree), kNullHwnd for none.
Hwnd HwndOfWidget(GtkWidget* widget);

class View {
 public:
  View(ViewHost& host, Hwnd hwnd);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  Hwnd hwnd() const { return hwnd_; }
  // The widget that stands for the window in its parent (a GtkWindow for a top-level one).
  GtkWidget* outer() const { return outer_; }
  // Where the window's children are placed; null for controls.
  virtual GtkFixed* content() const { return nullptr; }
  // The GtkWindow of a top-level window, null for a child.
  virtual GtkWindow* gtk_window() const { return nullptr; }
  // The widget that takes the keyboard focus for the window; null when none does.
  virtual GtkWidget* focus_widget() const { return nullptr; }
  // The layer's styles now ask for another kind of widget: the view must be built anew.
  virtual bool NeedsRebuild() const;

  // Puts a child window's outer widget into its parent's content at its place.
  void PlaceIn(GtkFixed* parent_content);
  GtkFixed* parent_content() const { return parent_content_; }

  // Shows the layer's current state of one aspect, or of all of them.
  void Apply(WindowChange change);
  void ApplyAll();

 protected:
  // Called once by the subclass's constructor: the outer widget, the one that carries the
  // style sheet and the one that carries the accessible name.
  void SetWidgets(GtkWidget* outer, GtkWidget* styled, GtkWidget* accessible);
  // The aspects the kind shows itself; called for every change after the common ones.
  virtual void ApplyOwn(WindowChange change) = 0;
  virtual void ApplyGeometry();
  virtual void ApplyVisibility();
  virtual void GrabFocus(GtkWidget* widget);
  // Marks a widget as showing this window (for HwndOfWidget) and gives it the style class.
  void Adopt(GtkWidget* widget);

  ViewHost& host() const { return host_; }
  SignalConnections& signals() { return signals_; }
  std::uint32_t Style() const;
  std::uint32_t ExStyle() const;
  // The rectangle in the parent's client coordinates (on the screen for a top-level window).
  Rect WindowRect() const;

 private:
  void ApplyStyleSheet();
  void ApplyCursor();
  void ApplyAccessibleName();
  void ApplyFocus(bool only_if_focused);
  static void OnRealize(GtkWidget* widget, gpointer view);
  static void OnStateFlagsChanged(GtkWidget* widget, GtkStateFlags previous, gpointer view);

  ViewHost& host_;
  const Hwnd hwnd_;
  GtkWidget* outer_ = nullptr;
  GtkWidget* styled_ = nullptr;
  GtkWidget* accessible_ = nullptr;
  GtkFixed* parent_content_ = nullptr;
  GtkCssProvider* style_sheet_ = nullptr;
  std::string style_sheet_text_;
  std::string cursor_name_;
  bool accessible_named_ = false;
  SignalConnections signals_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_VIEW_H_
