/*
 * Builds a fresh GtkMenu of edit commands each time it is shown, tags each item with the layer
 * message it stands for, and pops the menu up at the pointer or below a caret rectangle.
 * Activating an item posts its message to the control recorded at build time, so the control does
 * the editing. The class owns one sunk reference to the current menu and releases it on each
 * rebuild and in the destructor.
 */
#include "platform/gtk/edit_context_menu.h"

#include <algorithm>
#include <cstdint>

#include "platform/driver.h"
#include "platform/messages.h"

namespace quillan::platform::gtk {
namespace {

// Key under which Build stores each item's message and OnActivate reads it back.
constexpr char kMessageKey[] = "quillan-message";

struct MenuCommand {
  const char* label;
  std::uint32_t message;
};

constexpr MenuCommand kCut{"剪切", kWmCut};
constexpr MenuCommand kCopy{"复制", kWmCopy};
constexpr MenuCommand kPaste{"粘贴", kWmPaste};
constexpr MenuCommand kDelete{"删除", kWmClear};
constexpr MenuCommand kSelectAll{"全选", kWmDesktopSelect};

}  // namespace

EditContextMenu::~EditContextMenu() {
  if (menu_ != nullptr) {
    gtk_widget_destroy(menu_);
    // Destroying tears the menu down and detaches it from its widget; the unref then drops the
    // reference that g_object_ref_sink took in Build.
    g_object_unref(menu_);
  }
}

void EditContextMenu::Popup(GtkWidget* widget, Hwnd control, const GdkEvent* event,
                            const EditMenuState& state) {
  Build(widget, control, state);
  gtk_menu_popup_at_pointer(GTK_MENU(menu_), event);
}

void EditContextMenu::PopupAt(GtkWidget* widget, Hwnd control, const GdkRectangle& caret,
                              const EditMenuState& state) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  // Without a realized top-level, or when the caret cannot be translated into it, there is no
  // window to anchor to: nothing is built or shown.
  if (!gtk_widget_get_realized(top) ||
      !gtk_widget_translate_coordinates(widget, top, caret.x, caret.y, &x, &y)) {
    return;
  }
  Build(widget, control, state);
  // A zero-sized caret is widened to at least 1 by 1, so the anchor rectangle is never empty.
  const GdkRectangle at{x, y, std::max(caret.width, 1), std::max(caret.height, 1)};
  gtk_menu_popup_at_rect(GTK_MENU(menu_), gtk_widget_get_window(top), &at,
                         GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  // The keyboard goes on in the menu: its first item is ready for the arrows and Enter.
  gtk_menu_shell_select_first(GTK_MENU_SHELL(menu_), FALSE);
}

void EditContextMenu::Build(GtkWidget* widget, Hwnd control, const EditMenuState& state) {
  control_ = control;
  if (menu_ != nullptr) {
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
  // ref_sink takes ownership of the floating menu, so it lives until the next Build or the
  // destructor.
  menu_ = GTK_WIDGET(g_object_ref_sink(gtk_menu_new()));
  gtk_menu_attach_to_widget(GTK_MENU(menu_), widget, nullptr);
  auto add = [this](const MenuCommand& command, bool sensitive) {
    GtkWidget* item = gtk_menu_item_new_with_label(command.label);
    g_object_set_data(G_OBJECT(item), kMessageKey, GUINT_TO_POINTER(command.message));
    gtk_widget_set_sensitive(item, sensitive);
    g_signal_connect(item, "activate", G_CALLBACK(OnActivate), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
  };
  const bool editable = !state.read_only;
  // Cut and copy are disabled in a password box; Delete still works there when the box is
  // editable.
  add(kCut, editable && state.has_selection && !state.password);
  add(kCopy, state.has_selection && !state.password);
  add(kPaste, editable);
  add(kDelete, editable && state.has_selection);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), gtk_separator_menu_item_new());
  add(kSelectAll, state.has_text);
  gtk_widget_show_all(menu_);
}

void EditContextMenu::OnActivate(GtkMenuItem* item, gpointer menu) {
  auto* self = static_cast<EditContextMenu*>(menu);
  const auto message =
      static_cast<std::uint32_t>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kMessageKey)));
  // Select all is posted with -1 as its LPARAM; every other command is posted with both parameters
  // zero.
  if (message == kWmDesktopSelect) {
    PostInput(self->control_, kWmDesktopSelect, 0, -1);
  } else {
    PostInput(self->control_, message, 0, 0);
  }
}

}  // namespace quillan::platform::gtk
