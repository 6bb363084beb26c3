/*
 * Mirrors a COMBOBOX control into a GtkComboBoxText. On each WindowChange it reads the control's
 * state through SendMessage and pushes it into the widget. In the other direction, the widget's
 * signals post desktop input messages to the control. Handlers ignore signals raised while
 * ShowingLayerState is active, so the view's own updates do not come back as input. Kinds with an
 * edit field get an entry driven by an EntryBinding.
 */
#include "platform/gtk/combo_box_view.h"

#include <algorithm>

#include "platform/charset.h"
#include "platform/control_messages.h"
#include "platform/driver.h"
#include "platform/gtk/showing_layer_state.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

// Every kind except the drop-down list has an edit field.
bool HasEntry(std::uint32_t style) { return (style & kCbsKindMask) != kCbsDropDownList; }

GtkWidget* NewCombo(bool has_entry) {
  GtkWidget* combo = has_entry ? gtk_combo_box_text_new_with_entry() : gtk_combo_box_text_new();
  // Long items are cut short in the box rather than widening it past its rectangle; the
  // open list still shows them whole.
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
  for (GList* cell = cells; cell != nullptr; cell = cell->next) {
    if (GTK_IS_CELL_RENDERER_TEXT(cell->data)) {
      g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    }
  }
  g_list_free(cells);
  return combo;
}

}  // namespace

ComboBoxView::ComboBoxView(ViewHost& host, Hwnd hwnd)
    : View(host, hwnd), has_entry_(HasEntry(Style())), combo_(NewCombo(has_entry_)) {
  SetWidgets(combo_, combo_, combo_);
  if (has_entry_) {
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(combo_));
    // A width of zero characters lets the entry shrink to the control's rectangle instead of
    // asking for a default width.
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 0);
    Adopt(entry);
    entry_binding_ = std::make_unique<EntryBinding>(host, hwnd, GTK_ENTRY(entry));
    // GTK copies a chosen item into the entry by a handler of its own (connected without
    // data); the control decides its text and the view shows it, so that copy is held back.
    g_signal_handlers_block_matched(
        combo_, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
        g_signal_lookup("changed", GTK_TYPE_COMBO_BOX), 0, nullptr, nullptr, nullptr);
  }
  signals().Connect(combo_, "changed", G_CALLBACK(OnChanged), this);
  signals().Connect(combo_, "notify::popup-shown", G_CALLBACK(OnPopupShown), this);
}

bool ComboBoxView::NeedsRebuild() const {
  // The widget's kind is fixed at construction, so a style change between the list-only kind and
  // an entry kind needs a new view.
  return View::NeedsRebuild() || HasEntry(Style()) != has_entry_;
}

void ComboBoxView::ApplyOwn(WindowChange change) {
  switch (change) {
    case WindowChange::kItems:
      // Replacing the items can clear the widget's active row, so the current item is applied
      // again afterwards.
      ApplyItems();
      ApplyCurrentItem();
      break;
    case WindowChange::kCurrentItem:
      ApplyCurrentItem();
      break;
    case WindowChange::kDropDown:
      ApplyDropDown();
      break;
    case WindowChange::kText:
      if (entry_binding_) {
        entry_binding_->ShowText(GetWindowText(hwnd()));
        ApplyEditSelection();
      }
      break;
    case WindowChange::kSelection:
      ApplyEditSelection();
      break;
    default:
      break;
  }
}

void ComboBoxView::ApplyItems() {
  const auto count = static_cast<int>(SendMessage(hwnd(), kCbGetCount, 0, 0));
  std::vector<std::string> items;
  for (int index = 0; index < count; ++index) {
    const LResult length = SendMessage(hwnd(), kCbGetLbTextLen, index, 0);
    // Adds one byte for the terminator the control writes; a negative length gives a one-byte
    // buffer.
    std::string text(static_cast<std::size_t>(std::max<LResult>(length, 0)) + 1, '\0');
    const LResult copied =
        SendMessage(hwnd(), kCbGetLbText, index, reinterpret_cast<LParam>(text.data()));
    // Trims to the bytes actually copied, never more than the reported length. Example: length 5
    // and copied 5 keep 5 bytes, while copied -1 leaves the text empty.
    text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
    items.push_back(GbkToUtf8(text).utf8);
  }
  // An unchanged list skips the rebuild, which would otherwise clear the widget's active row.
  if (items == items_) return;
  items_ = std::move(items);
  GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(combo_);
  gtk_combo_box_text_remove_all(combo);
  for (const std::string& item : items_) gtk_combo_box_text_append_text(combo, item.c_str());
}

void ComboBoxView::ApplyCurrentItem() {
  auto current = static_cast<int>(SendMessage(hwnd(), kCbGetCurSel, 0, 0));
  // An out-of-range answer, such as an error value, shows no active row (-1).
  if (current < 0 || current >= static_cast<int>(items_.size())) current = -1;
  if (gtk_combo_box_get_active(GTK_COMBO_BOX(combo_)) != current) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo_), current);
  }
  // Choosing an item writes its text into the entry; the control's own text stays shown.
  if (entry_binding_) entry_binding_->ShowText(GetWindowText(hwnd()));
}

void ComboBoxView::ApplyDropDown() {
  const bool dropped = SendMessage(hwnd(), kCbGetDroppedState, 0, 0) != 0;
  gboolean shown = FALSE;
  g_object_get(combo_, "popup-shown", &shown, nullptr);
  // Nothing is done when the widget already matches the control's dropped state.
  if (dropped == (shown != FALSE)) return;
  if (dropped) {
    // An unmapped widget is not popped up.
    if (gtk_widget_get_mapped(combo_)) gtk_combo_box_popup(GTK_COMBO_BOX(combo_));
  } else {
    gtk_combo_box_popdown(GTK_COMBO_BOX(combo_));
  }
}

void ComboBoxView::ApplyEditSelection() {
  if (!entry_binding_) return;
  int start = -1;
  int end = -1;
  const LResult packed = SendMessage(hwnd(), kCbGetEditSel, reinterpret_cast<WParam>(&start),
                                     reinterpret_cast<LParam>(&end));
  // The control may answer through the out pointers or through the packed result. When either
  // pointer is still negative, the result's low and high words are used instead.
  if (start < 0 || end < 0) {
    start = LoWord(static_cast<std::uintptr_t>(packed));
    end = HiWord(static_cast<std::uintptr_t>(packed));
  }
  entry_binding_->ShowSelection(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
}

void ComboBoxView::OnChanged(GtkComboBox* combo, gpointer view) {
  // Changes made while the layer's state is being shown are ignored, so ApplyCurrentItem's own
  // set_active is not posted as a user's choice.
  if (ShowingLayerState::Active()) return;
  auto* self = static_cast<ComboBoxView*>(view);
  const int chosen = gtk_combo_box_get_active(combo);
  // No active row (-1) posts nothing; a real pick posts its row index.
  if (chosen >= 0) PostInput(self->hwnd(), kWmDesktopChooseItem, static_cast<WParam>(chosen), 0);
}

void ComboBoxView::OnPopupShown(GObject* combo, GParamSpec*, gpointer view) {
  if (ShowingLayerState::Active()) return;
  gboolean shown = FALSE;
  g_object_get(combo, "popup-shown", &shown, nullptr);
  // Posts 1 when the list has opened and 0 when it has closed.
  PostInput(static_cast<ComboBoxView*>(view)->hwnd(), kWmDesktopDropDown, shown ? 1 : 0, 0);
}

}  // namespace quillan::platform::gtk
