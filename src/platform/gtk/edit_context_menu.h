// The context menu of the text widgets, in place of GTK's own: its commands go to the layer's
// control as the edit messages (WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, select all), so that the
// control does the editing and the widget never edits by itself.
#ifndef QUILLAN_PLATFORM_GTK_EDIT_CONTEXT_MENU_H_
#define QUILLAN_PLATFORM_GTK_EDIT_CONTEXT_MENU_H_

#include <gtk/gtk.h>

#include "platform/types.h"

namespace quillan::platform::gtk {

// What the control allows at the moment, for the items' sensitivity.
struct EditMenuState {
  bool has_text = false;
  bool has_selection = false;
  bool read_only = false;
  bool password = false;
};

class EditContextMenu {
 public:
  EditContextMenu() = default;
  ~EditContextMenu();
  EditContextMenu(const EditContextMenu&) = delete;
  EditContextMenu& operator=(const EditContextMenu&) = delete;

  // Shows the menu for `control` at the pointer of the button event (剪切 复制 粘贴 删除, then
  // 全选), attached to `widget`.
  void Popup(GtkWidget* widget, Hwnd control, const GdkEvent* event, const EditMenuState& state);
  // The same menu from the keyboard (Shift+F10, the Menu key): below the caret, whose
  // rectangle is in `widget`'s coordinates.
  void PopupAt(GtkWidget* widget, Hwnd control, const GdkRectangle& caret,
               const EditMenuState& state);

 private:
  void Build(GtkWidget* widget, Hwnd control, const EditMenuState& state);
  static void OnActivate(GtkMenuItem* item, gpointer menu);

  GtkWidget* menu_ = nullptr;
  Hwnd control_ = kNullHwnd;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_EDIT_CONTEXT_MENU_H_
