/*
 * Base of the GTK views, tying each view's widgets to its window handle and bringing them into
 * line with the layer's window state. Adopt tags widgets with the handle as object data, so
 * HwndOfWidget can walk up from any widget to the window it belongs to. Apply handles one change
 * in the base and then passes it to the subclass's ApplyOwn, all under ShowingLayerState. ApplyAll
 * replays every change in a fixed order for a fresh view. A subclass must call SetWidgets before
 * any Apply, PlaceIn or the destructor uses outer_.
 */
#include "platform/gtk/view.h"

#include <algorithm>
#include <string>

#include "platform/charset.h"
#include "platform/focus.h"
#include "platform/gdi.h"
#include "platform/gtk/cursor_names.h"
#include "platform/gtk/showing_layer_state.h"
#include "platform/gtk/widget_css.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "platform/window_class.h"

namespace quillan::platform::gtk {
namespace {

// g_object_get_data returns null both for no tag and for a stored zero, so a zero handle reads
// back as untagged.
constexpr char kHwndKey[] = "quillan-hwnd";

// Style sheets of single widgets outrank the application's compact rules.
constexpr guint kWidgetStyleSheetPriority = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1;

// Gives the cursor to every GdkWindow below `window` that belongs to a widget of `hwnd`; the
// GdkWindows of other windows' widgets keep theirs.
void SetCursorOnWindows(GdkWindow* window, Hwnd hwnd, GdkCursor* cursor) {
  gpointer owner = nullptr;
  // A GdkWindow's user data is the widget that owns it, if any; the type check skips owners that
  // are not widgets.
  gdk_window_get_user_data(window, &owner);
  if (owner != nullptr && GTK_IS_WIDGET(owner) && HwndOfWidget(GTK_WIDGET(owner)) == hwnd) {
    gdk_window_set_cursor(window, cursor);
  }
  // Children are visited whether or not this window matched, since a widget of `hwnd` may own a
  // GdkWindow below another's.
  for (GList* child = gdk_window_peek_children(window); child != nullptr; child = child->next) {
    SetCursorOnWindows(GDK_WINDOW(child->data), hwnd, cursor);
  }
}

}  // namespace

Hwnd HwndOfWidget(GtkWidget* widget) {
  // The nearest tagged ancestor wins, so a widget inside another view's widgets reports its own
  // view's window; a null widget gives kNullHwnd.
  for (; widget != nullptr; widget = gtk_widget_get_parent(widget)) {
    gpointer value = g_object_get_data(G_OBJECT(widget), kHwndKey);
    if (value != nullptr) return static_cast<Hwnd>(GPOINTER_TO_UINT(value));
  }
  return kNullHwnd;
}

View::View(ViewHost& host, Hwnd hwnd) : host_(host), hwnd_(hwnd) {}

View::~View() {
  // Handlers are cut first, so none runs on a view being torn down.
  signals_.DisconnectAll();
  if (style_sheet_ != nullptr) {
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(),
                                                 GTK_STYLE_PROVIDER(style_sheet_));
    g_object_unref(style_sheet_);
  }
  if (outer_ != nullptr) {
    gtk_widget_destroy(outer_);
    // Drops the reference SetWidgets took with g_object_ref_sink.
    g_object_unref(outer_);
  }
}

bool View::NeedsRebuild() const {
  // A window that became a child or a top-level one needs the other kind of view.
  return ((Style() & kWsChild) != 0) == (gtk_window() != nullptr);
}

void View::SetWidgets(GtkWidget* outer, GtkWidget* styled, GtkWidget* accessible) {
  // Sinking the floating reference lets outer_ outlive removal from its parent container until the
  // destructor.
  outer_ = GTK_WIDGET(g_object_ref_sink(outer));
  styled_ = styled;
  accessible_ = accessible;
  Adopt(outer_);
  Adopt(styled_);
  // Handle 42 gives the name "quillan-42", which ApplyStyleSheet passes to WidgetStyleSheet.
  gtk_widget_set_name(styled_,
                      ("quillan-" + std::to_string(static_cast<std::uint32_t>(hwnd_))).c_str());
  style_sheet_ = gtk_css_provider_new();
  // The provider is screen-wide, at a priority above the application's sheet, and is removed again
  // in the destructor.
  gtk_style_context_add_provider_for_screen(
      gdk_screen_get_default(), GTK_STYLE_PROVIDER(style_sheet_), kWidgetStyleSheetPriority);
  // GTK sets its own cursors when it makes a widget's GdkWindows and when the widget's state
  // changes; the layer's cursor goes on again after it.
  for (GtkWidget* widget : {outer_, styled_}) {
    signals_.Connect(widget, "realize", G_CALLBACK(OnRealize), this, true);
    signals_.Connect(widget, "state-flags-changed", G_CALLBACK(OnStateFlagsChanged), this, true);
  }
}

void View::Adopt(GtkWidget* widget) {
  g_object_set_data(G_OBJECT(widget), kHwndKey,
                    GUINT_TO_POINTER(static_cast<std::uint32_t>(hwnd_)));
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), kWidgetStyleClass);
}

void View::PlaceIn(GtkFixed* parent_content) {
  parent_content_ = parent_content;
  // WindowRect gives the position in the parent's client coordinates; ApplyGeometry sets the size.
  Rect rect = WindowRect();
  gtk_fixed_put(parent_content_, outer_, rect.left, rect.top);
}

std::uint32_t View::Style() const {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd_, kGwlStyle));
}

std::uint32_t View::ExStyle() const {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd_, kGwlExStyle));
}

Rect View::WindowRect() const {
  Rect rect;
  // On failure the default Rect is returned. A top-level window keeps screen coordinates.
  if (!GetWindowRect(hwnd_, &rect)) return rect;
  Hwnd parent = (Style() & kWsChild) != 0 ? GetParent(hwnd_) : kNullHwnd;
  if (parent == kNullHwnd) return rect;
  Point origin{rect.left, rect.top};
  ScreenToClient(parent, &origin);
  // Example: screen rect (110,220)-(210,250) under a parent whose client origin is at (100,200)
  // gives (10,20)-(110,50).
  return Rect{origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
}

void View::Apply(WindowChange change) {
  // Marks every GTK signal raised by these changes as the layer's own, not the user's.
  ShowingLayerState showing;
  switch (change) {
    case WindowChange::kGeometry:
      ApplyGeometry();
      break;
    case WindowChange::kVisibility:
      ApplyVisibility();
      break;
    case WindowChange::kEnabled:
    case WindowChange::kStyle:
      // Styles may also have been set whole (SetWindowLongPtr), visibility bit and all.
      if (gtk_window() == nullptr) {
        gtk_widget_set_sensitive(outer_, (Style() & kWsDisabled) == 0);
        if (change == WindowChange::kStyle) ApplyVisibility();
      }
      break;
    case WindowChange::kFont:
    case WindowChange::kColors:
      ApplyStyleSheet();
      break;
    case WindowChange::kCursor:
      ApplyCursor();
      break;
    case WindowChange::kAccessibleName:
      ApplyAccessibleName();
      break;
    case WindowChange::kFocus:
      ApplyFocus(/*only_if_focused=*/false);
      break;
    default:
      break;
  }
  // Subclasses react after the base, so they see the base's widgets already updated.
  ApplyOwn(change);
}

void View::ApplyAll() {
  ShowingLayerState showing;
  // Subclass content comes first, so geometry, visibility and focus act on widgets that already
  // exist.
  for (WindowChange change :
       {WindowChange::kStyle, WindowChange::kText, WindowChange::kItems, WindowChange::kCurrentItem,
        WindowChange::kSelection, WindowChange::kPasswordChar, WindowChange::kIcon,
        WindowChange::kButtons, WindowChange::kImages}) {
    ApplyOwn(change);
  }
  ApplyGeometry();
  // A top-level window stays sensitive when disabled: the classic desktop keeps its controls'
  // look, and modal dialogs shut its input out by themselves.
  if (gtk_window() == nullptr) gtk_widget_set_sensitive(outer_, (Style() & kWsDisabled) == 0);
  ApplyStyleSheet();
  ApplyCursor();
  ApplyAccessibleName();
  ApplyVisibility();
  // Focus is moved only if the window holds it.
  ApplyFocus(/*only_if_focused=*/true);
  ApplyOwn(WindowChange::kDropDown);
}

void View::ApplyGeometry() {
  // A view not yet placed in a parent has nothing to move.
  if (parent_content_ == nullptr) return;
  Rect rect = WindowRect();
  gtk_fixed_move(parent_content_, outer_, rect.left, rect.top);
  gtk_widget_set_size_request(outer_, std::max(0, rect.Width()), std::max(0, rect.Height()));
}

void View::ApplyVisibility() { gtk_widget_set_visible(outer_, (Style() & kWsVisible) != 0); }

void View::ApplyStyleSheet() {
  HFont font = GetWindowFont(hwnd_);
  LogFont font_info;
  // The default font stands in when the window has none, has the default GUI font or its details
  // cannot be read.
  const bool default_font =
      font == kNullFont || IsDefaultGuiFont(font) || !GetFontInfo(font, &font_info);
  ColorRef text = kDefaultColor;
  ColorRef background = kDefaultColor;
  GetWindowColors(hwnd_, &text, &background);
  std::string sheet = WidgetStyleSheet(
      gtk_widget_get_name(styled_), GetControlKind(hwnd_),
      FontStyleOf(font_info, default_font, host_.DesktopFontFamily()), text, background);
  // Reloading the provider restyles widgets, so an unchanged sheet is not reloaded.
  if (sheet == style_sheet_text_) return;
  style_sheet_text_ = std::move(sheet);
  gtk_css_provider_load_from_data(style_sheet_, style_sheet_text_.c_str(), -1, nullptr);
}

void View::ApplyCursor() {
  HCursor cursor = GetWindowCursor(hwnd_);
  int id = CursorId(cursor);
  if (cursor == kNullCursor) {
    WindowClass window_class;
    // Without a cursor of its own the window takes its class's cursor, or the arrow when the class
    // cannot be found.
    id = GetClassInfo(GetClassName(hwnd_), &window_class) ? window_class.cursor : kIdcArrow;
  }
  cursor_name_ = CursorNameOf(id);
  // The name is kept even before realization, so OnRealize can set it once GdkWindows exist.
  if (!gtk_widget_get_realized(outer_)) return;
  GdkWindow* window = gtk_widget_get_window(outer_);
  GdkCursor* gdk_cursor =
      gdk_cursor_new_from_name(gdk_window_get_display(window), cursor_name_.c_str());
  SetCursorOnWindows(window, hwnd_, gdk_cursor);
  if (gdk_cursor != nullptr) g_object_unref(gdk_cursor);
}

void View::OnRealize(GtkWidget*, gpointer view) {
  auto* self = static_cast<View*>(view);
  // An empty name means ApplyCursor has not run yet, so there is nothing to put back.
  if (!self->cursor_name_.empty()) self->ApplyCursor();
}

void View::OnStateFlagsChanged(GtkWidget* widget, GtkStateFlags, gpointer view) {
  OnRealize(widget, view);
}

void View::ApplyAccessibleName() {
  const std::string name = GbkToUtf8(GetAccessibleName(hwnd_)).utf8;
  // Without a name of its own the widget keeps the one it has (a label's text, a title).
  if (name.empty() && !accessible_named_) return;
  AtkObject* accessible = gtk_widget_get_accessible(accessible_);
  if (accessible == nullptr) return;
  atk_object_set_name(accessible, name.c_str());
  accessible_named_ = !name.empty();
}

void View::ApplyFocus(bool only_if_focused) {
  if (only_if_focused && GetFocus() != hwnd_) return;
  GtkWidget* top = gtk_widget_get_toplevel(outer_);
  // Until the view sits in a GtkWindow there is no window focus to set.
  if (!GTK_IS_WINDOW(top)) return;
  if (GtkWidget* widget = focus_widget()) {
    GrabFocus(widget);
  } else {
    // With no widget to focus, the window's focus is cleared instead of left on another control.
    gtk_window_set_focus(GTK_WINDOW(top), nullptr);
  }
}

void View::GrabFocus(GtkWidget* widget) { gtk_widget_grab_focus(widget); }

}  // namespace quillan::platform::gtk
