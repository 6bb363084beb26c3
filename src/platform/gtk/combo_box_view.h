// The view of a COMBOBOX control: a GtkComboBoxText with the control's items and current
// item, whose list drops below it; with an entry for the kinds that have an edit field.
#ifndef QUILLAN_PLATFORM_GTK_COMBO_BOX_VIEW_H_
#define QUILLAN_PLATFORM_GTK_COMBO_BOX_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/text_binding.h"
#include "platform/gtk/view.h"

namespace quillan::platform::gtk {

class ComboBoxView final : public View {
 public:
  ComboBoxView(ViewHost& host, Hwnd hwnd);

  GtkWidget* focus_widget() const override { return combo_; }
  bool NeedsRebuild() const override;

 protected:
  void ApplyOwn(WindowChange change) override;

 private:
  void ApplyItems();
  void ApplyCurrentItem();
  void ApplyDropDown();
  void ApplyEditSelection();

  static void OnChanged(GtkComboBox* combo, gpointer view);
  static void OnPopupShown(GObject* combo, GParamSpec* property, gpointer view);

  const bool has_entry_;
  GtkWidget* combo_;
  std::vector<std::string> items_;  // as shown (UTF-8)
  std::unique_ptr<EntryBinding> entry_binding_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_COMBO_BOX_VIEW_H_
