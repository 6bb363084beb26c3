// The view of a toolbar control: a GtkToolbar at the control's rectangle with a toggle tool
// button per button (the picture from the control's image lists above or beside the text),
// separators, and an arrow button beside a drop-down button that has an arrow part. Every
// button shows the pressed or checked state the control holds and nothing else: a click puts
// that state back and reports the click to the control, which decides. Tips are asked of the
// control when GTK is about to show one. While the control has the focus, GTK's focus sits on
// the button the control's keyboard works on (kTbGetHotItem), so that the theme marks it.
#ifndef QUILLAN_PLATFORM_GTK_TOOLBAR_VIEW_H_
#define QUILLAN_PLATFORM_GTK_TOOLBAR_VIEW_H_

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gtk/toolbar_items.h"
#include "platform/gtk/view.h"

namespace quillan::platform::gtk {

class ToolbarView final : public View {
 public:
  ToolbarView(ViewHost& host, Hwnd hwnd);
  ~ToolbarView() override;

  GtkWidget* focus_widget() const override;

 protected:
  void ApplyOwn(WindowChange change) override;

 private:
  struct Item;

  void ApplyToolbarStyle();
  void ApplyButtons();
  void ApplyImages();
  void ApplyIndent();
  void MakeItems(const std::vector<ToolItemLook>& looks);
  void DropItems();
  void ShowLook(Item& item, const ToolItemLook& look);
  void ShowImage(Item& item);
  // The picture at `index` of one of the control's image lists, null when there is none.
  // Owned by the view.
  GdkPixbuf* Picture(ToolImageList list, int index);
  void DropPictures();

  static void OnClicked(GtkButton* button, gpointer item);
  static void OnArrowClicked(GtkButton* button, gpointer item);
  static gboolean OnQueryTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard,
                                 GtkTooltip* tooltip, gpointer item);
  static void OnButtonStateFlags(GtkWidget* button, GtkStateFlags previous, gpointer item);

  GtkWidget* toolbar_;
  // Keeps the first button at the control's indent.
  GtkToolItem* indent_;
  std::vector<std::unique_ptr<Item>> items_;
  std::vector<ToolItemLook> looks_;
  std::map<std::pair<ToolImageList, int>, GdkPixbuf*> pictures_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_TOOLBAR_VIEW_H_
