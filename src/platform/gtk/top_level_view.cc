#include "platform/gtk/top_level_view.h"

#include <string>

#include "platform/charset.h"
#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gtk/pixbufs.h"
#include "platform/gtk/showing_layer_state.h"
#include "platform/icons.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

// Whether GTK is in the middle of a mouse press: a focus change then is the user's click.
bool PointerPressUnderWay() {
  GdkEvent* event = gtk_get_current_event();
  if (event == nullptr) return false;
  const GdkEventType type = event->type;
  gdk_event_free(event);
  return type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS || type == GDK_3BUTTON_PRESS ||
         type == GDK_TOUCH_BEGIN;
}

}  // namespace

TopLevelView::TopLevelView(ViewHost& host, Hwnd hwnd)
    : ContainerView(host, hwnd, SurfaceOnly{}), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
  // The layer places the client area; the window manager's frame goes around it.
  gtk_window_set_gravity(GTK_WINDOW(window_), GDK_GRAVITY_STATIC);
  gtk_container_add(GTK_CONTAINER(window_), surface());
  gtk_widget_show(surface());
  SetWidgets(window_, surface(), window_);
  keyboard_ = std::make_unique<KeyboardInput>(host, hwnd, GTK_WINDOW(window_));
  signals().Connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  signals().Connect(window_, "configure-event", G_CALLBACK(OnConfigure), this);
  signals().Connect(window_, "set-focus", G_CALLBACK(OnSetFocus), this);
  // The theme marks the focused control only while the focus is "visible", which GTK turns on
  // at a key it handles itself and off again at will. The layer takes every key, and a user
  // must always see where typing goes, as on the classic desktop.
  gtk_window_set_focus_visible(GTK_WINDOW(window_), TRUE);
  signals().Connect(window_, "notify::focus-visible", G_CALLBACK(OnFocusVisible), this);
}

TopLevelView::~TopLevelView() { keyboard_.reset(); }

void TopLevelView::ApplyOwn(WindowChange change) {
  ContainerView::ApplyOwn(change);
  switch (change) {
    case WindowChange::kStyle:
      ApplyStyle();
      ApplyOwner();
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

void TopLevelView::ApplyGeometry() {
  GtkWindow* window = GTK_WINDOW(window_);
  const Point origin = LayerClientOrigin();
  if (origin != placed_origin_) {
    gtk_window_move(window, origin.x, origin.y);
    placed_origin_ = origin;
  }
  Rect client;
  GetClientRect(hwnd(), &client);
  const int width = std::max(1, client.Width());
  const int height = std::max(1, client.Height());
  if (gtk_window_get_resizable(window)) {
    // A sizable window keeps the user's freedom to make it smaller than it starts.
    gtk_widget_set_size_request(surface(), -1, -1);
    gtk_window_set_default_size(window, width, height);
    gtk_window_resize(window, width, height);
  } else {
    gtk_widget_set_size_request(surface(), width, height);
  }
}

void TopLevelView::ApplyVisibility() {
  GtkWindow* window = GTK_WINDOW(window_);
  const std::uint32_t style = Style();
  if ((style & kWsVisible) == 0) {
    gtk_widget_hide(window_);
    return;
  }
  if ((style & kWsMinimize) != 0) {
    gtk_window_iconify(window);
  } else {
    gtk_window_deiconify(window);
  }
  if ((style & kWsMaximize) != 0) {
    gtk_window_maximize(window);
  } else {
    gtk_window_unmaximize(window);
  }
  gtk_widget_show(window_);
}

void TopLevelView::ApplyStyle() {
  GtkWindow* window = GTK_WINDOW(window_);
  const std::uint32_t style = Style();
  const std::uint32_t ex_style = ExStyle();
  const bool resizable = (style & kWsThickFrame) != 0;
  if (gtk_window_get_resizable(window) != resizable) {
    gtk_window_set_resizable(window, resizable);
    ApplyGeometry();
  }
  gtk_window_set_decorated(window, (style & kWsCaption) == kWsCaption);
  gtk_window_set_deletable(window, (style & kWsSysMenu) != 0);
  gtk_window_set_keep_above(window, (ex_style & kWsExTopmost) != 0);
  const bool tool_window = (ex_style & kWsExToolWindow) != 0;
  if (!gtk_widget_get_realized(window_)) {
    gtk_window_set_type_hint(
        window, tool_window ? GDK_WINDOW_TYPE_HINT_UTILITY : GDK_WINDOW_TYPE_HINT_NORMAL);
  }
  // Owned and tool windows stay off the taskbar, as on the classic desktop.
  gtk_window_set_skip_taskbar_hint(window, tool_window || GetWindow(hwnd(), kGwOwner) != kNullHwnd);
}

void TopLevelView::ApplyTitle() {
  const std::string title = GbkToUtf8(GetWindowText(hwnd())).utf8;
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
}

void TopLevelView::ApplyIcon() {
  const auto icon = static_cast<HIcon>(SendMessage(hwnd(), kWmGetIcon, 1, 0));
  Image image;
  GdkPixbuf* pixbuf = GetIconImage(icon, &image) ? PixbufOf(image) : nullptr;
  gtk_window_set_icon(GTK_WINDOW(window_), pixbuf);
  if (pixbuf != nullptr) g_object_unref(pixbuf);
}

void TopLevelView::ApplyOwner() {
  const Hwnd owner = GetWindow(hwnd(), kGwOwner);
  View* owner_view = owner == kNullHwnd ? nullptr : host().FindView(owner);
  GtkWindow* parent = owner_view == nullptr ? nullptr : owner_view->gtk_window();
  if (gtk_window_get_transient_for(GTK_WINDOW(window_)) != parent) {
    gtk_window_set_transient_for(GTK_WINDOW(window_), parent);
  }
}

void TopLevelView::ApplyZOrder() {
  if (!gtk_widget_get_realized(window_)) return;
  if (GetWindow(hwnd(), kGwHwndFirst) == hwnd()) gdk_window_raise(gtk_widget_get_window(window_));
}

gboolean TopLevelView::OnDelete(GtkWidget*, GdkEvent*, gpointer view) {
  // The layer decides whether the window closes.
  PostInput(static_cast<TopLevelView*>(view)->hwnd(), kWmSysCommand, kScClose, 0);
  return TRUE;
}

gboolean TopLevelView::OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer view) {
  auto* self = static_cast<TopLevelView*>(view);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return FALSE;
  Point origin;
  gdk_window_get_origin(window, &origin.x, &origin.y);
  // Where the layer put it (or where a report already went): nothing new.
  if (origin == self->placed_origin_ || origin == self->LayerClientOrigin()) return FALSE;
  self->placed_origin_ = origin;
  const Rect insets = FrameInsets(self->Style(), self->ExStyle());
  PostInput(self->hwnd(), kWmDesktopMoved, static_cast<WParam>(origin.x - insets.left),
            origin.y - insets.top);
  return FALSE;
}

void TopLevelView::OnFocusVisible(GObject* window, GParamSpec*, gpointer) {
  if (!gtk_window_get_focus_visible(GTK_WINDOW(window))) {
    gtk_window_set_focus_visible(GTK_WINDOW(window), TRUE);
  }
}

void TopLevelView::OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer) {
  // Only a click gives the focus by the user's hand; every other change mirrors the layer's.
  if (ShowingLayerState::Active() || widget == nullptr || !PointerPressUnderWay()) return;
  const Hwnd hwnd = HwndOfWidget(widget);
  if (hwnd != kNullHwnd && GetFocus() != hwnd) PostInput(hwnd, kWmDesktopFocus, 0, 0);
}

}  // namespace quillan::platform::gtk
