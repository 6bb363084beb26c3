/*
 * Builds and runs the view of a plain window: an event box that draws the window's frame and takes
 * clicks, holding a fixed container that is pushed inward by the frame's insets. Style and
 * geometry changes recompute those insets, and style changes also recompute a CSS sheet for the
 * frame's shadow; a view that has a GtkWindow skips both. Button presses and releases on the event
 * box's own GDK window become the layer's mouse messages. Each message goes to the window itself
 * or to a visible notifying static child under the point, and is posted as input.
 */
#include "platform/gtk/container_view.h"

#include "platform/control_messages.h"
#include "platform/driver.h"
#include "platform/gtk/widget_css.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "platform/window_class.h"

namespace quillan::platform::gtk {
namespace {

// Maps GDK modifier state to MK_ flags; the middle button and other modifiers have no flag here.
// GDK reports the state from before the event, so OnButton adds or removes the event's own button
// afterwards.
WParam MouseKeyFlags(guint state) {
  WParam flags = 0;
  if ((state & GDK_BUTTON1_MASK) != 0) flags |= kMkLButton;
  if ((state & GDK_BUTTON3_MASK) != 0) flags |= kMkRButton;
  if ((state & GDK_SHIFT_MASK) != 0) flags |= kMkShift;
  if ((state & GDK_CONTROL_MASK) != 0) flags |= kMkControl;
  return flags;
}

// True only when the class lookup succeeds and the class has CS_DBLCLKS. GDK also delivers each
// click of a double click as its own press, so dropping the double-click event still leaves two
// button-down messages.
bool TakesDoubleClicks(Hwnd hwnd) {
  WindowClass window_class;
  return GetClassInfo(GetClassName(hwnd), &window_class) && (window_class.style & kCsDblClks) != 0;
}

// The window that a click at `point` (client coordinates of `hwnd`) is for. GTK widgets take
// their own clicks; what reaches the surface is over the window itself or over a label, and
// a label takes clicks only with SS_NOTIFY (the others let them through, as on the classic
// desktop).
Hwnd ClickTarget(Hwnd hwnd, Point* point) {
  // Children are tried in GW_HWNDNEXT order, and the first visible static child with SS_NOTIFY
  // that contains the point wins.
  for (Hwnd child = GetWindow(hwnd, kGwChild); child != kNullHwnd;
       child = GetWindow(child, kGwHwndNext)) {
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(child, kGwlStyle));
    if (GetControlKind(child) != ControlKind::kStatic || (style & kSsNotify) == 0 ||
        (style & kWsVisible) == 0) {
      continue;
    }
    // The hit test is done in screen coordinates because GetWindowRect gives the child's rectangle
    // on screen. Left and top are inclusive, right and bottom exclusive: with a rectangle from x
    // 10 to 50, x = 50 misses.
    Point local = *point;
    ClientToScreen(hwnd, &local);
    Rect rect;
    GetWindowRect(child, &rect);
    if (local.x >= rect.left && local.x < rect.right && local.y >= rect.top &&
        local.y < rect.bottom) {
      // Only on a hit is the caller's point rewritten, to the child's client coordinates.
      ScreenToClient(child, &local);
      *point = local;
      return child;
    }
  }
  // No child qualified: the container itself takes the click, with the point unchanged.
  return hwnd;
}

}  // namespace

// The fixed container is shown here; the event box is left to whoever places it. The box asks for
// press and release events so that both button signals reach OnButton.
ContainerView::ContainerView(ViewHost& host, Hwnd hwnd, SurfaceOnly)
    : View(host, hwnd), surface_(gtk_event_box_new()), fixed_(gtk_fixed_new()) {
  gtk_container_add(GTK_CONTAINER(surface_), fixed_);
  gtk_widget_show(fixed_);
  Adopt(surface_);
  Adopt(fixed_);
  gtk_widget_add_events(surface_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  signals().Connect(surface_, "button-press-event", G_CALLBACK(OnButton), this);
  signals().Connect(surface_, "button-release-event", G_CALLBACK(OnButton), this);
}

// A child window's view passes the surface for all three widgets that SetWidgets takes.
ContainerView::ContainerView(ViewHost& host, Hwnd hwnd) : ContainerView(host, hwnd, SurfaceOnly{}) {
  SetWidgets(surface_, surface_, surface_);
}

ContainerView::~ContainerView() {
  // ApplyFrame creates the provider only when a non-empty sheet first appears, so it may still be
  // null here.
  if (frame_sheet_ != nullptr) g_object_unref(frame_sheet_);
}

void ContainerView::ApplyOwn(WindowChange change) {
  // Both kinds of change recompute the insets, but only a style change can alter the shadow sheet.
  if (change == WindowChange::kStyle || change == WindowChange::kGeometry) ApplyClientInsets();
  if (change == WindowChange::kStyle) ApplyFrame();
}

void ContainerView::ApplyFrame() {
  if (gtk_window() != nullptr) return;
  const std::string declaration = FrameShadowDeclaration(Style(), ExStyle());
  // The sheet is the surface's alone, so its one rule names no node.
  std::string sheet = declaration.empty() ? std::string() : "* {" + declaration + "}";
  // An unchanged sheet is not reloaded. Because frame_sheet_text_ starts empty, a window whose
  // style never asks for a shadow never gets a provider.
  if (sheet == frame_sheet_text_) return;
  frame_sheet_text_ = std::move(sheet);
  if (frame_sheet_ == nullptr) {
    // The surface's own: its children keep theirs.
    frame_sheet_ = gtk_css_provider_new();
    // The provider is one above application priority, so its rule beats equal rules from the
    // screen-wide sheet that the driver adds at application priority.
    gtk_style_context_add_provider(gtk_widget_get_style_context(surface_),
                                   GTK_STYLE_PROVIDER(frame_sheet_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  // When a later style drops the shadow, reloading with the empty text clears the old rule.
  gtk_css_provider_load_from_data(frame_sheet_, frame_sheet_text_.c_str(), -1, nullptr);
}

void ContainerView::ApplyClientInsets() {
  if (gtk_window() != nullptr) return;
  const Rect insets = FrameInsets(Style(), ExStyle());
  // OnButton subtracts this offset to turn surface coordinates into client coordinates. With a
  // 2-pixel inset, a click at (10, 7) on the surface becomes client point (8, 5).
  client_offset_ = Point{insets.left, insets.top};
  gtk_widget_set_margin_start(fixed_, insets.left);
  gtk_widget_set_margin_top(fixed_, insets.top);
  gtk_widget_set_margin_end(fixed_, insets.right);
  gtk_widget_set_margin_bottom(fixed_, insets.bottom);
}

gboolean ContainerView::OnButton(GtkWidget*, GdkEventButton* event, gpointer view) {
  auto* self = static_cast<ContainerView*>(view);
  // Presses on the children's own windows that they let through are not on this surface.
  if (event->window != gtk_widget_get_window(self->surface_)) return FALSE;
  const bool left = event->button == GDK_BUTTON_PRIMARY;
  const bool right = event->button == GDK_BUTTON_SECONDARY;
  // Middle and extra buttons are left unhandled.
  if (!left && !right) return FALSE;
  Point point{static_cast<int>(event->x) - self->client_offset_.x,
              static_cast<int>(event->y) - self->client_offset_.y};
  const Hwnd target = ClickTarget(self->hwnd(), &point);
  // A disabled window takes no mouse input.
  if (!IsWindowEnabled(target)) return TRUE;
  std::uint32_t message = 0;
  WParam flags = MouseKeyFlags(event->state);
  const WParam button_flag = left ? kMkLButton : kMkRButton;
  switch (event->type) {
    case GDK_BUTTON_PRESS:
      message = left ? kWmLButtonDown : kWmRButtonDown;
      flags |= button_flag;
      break;
    case GDK_2BUTTON_PRESS:
      // Only the left button posts a double click. A right double click, or one on a class without
      // CS_DBLCLKS, is dropped, since its two presses have already been posted.
      if (!left || !TakesDoubleClicks(target)) return TRUE;
      message = kWmLButtonDblClk;
      flags |= button_flag;
      break;
    case GDK_BUTTON_RELEASE:
      message = left ? kWmLButtonUp : kWmRButtonUp;
      // The pre-event state still shows the released button as held, so its flag is removed.
      flags &= ~button_flag;
      break;
    // Triple clicks and any other event types are swallowed.
    default:
      return TRUE;
  }
  // Each coordinate is cut to 16 bits for the LPARAM, so a negative value wraps: -1 becomes
  // 0xFFFF.
  PostInput(target, message, flags,
            MakeLParam(static_cast<std::uint16_t>(point.x), static_cast<std::uint16_t>(point.y)));
  return TRUE;
}

}  // namespace quillan::platform::gtk
