/*
 * Mirrors a toolbar control's buttons as GTK widgets and sends the user's clicks back to the
 * control. ApplyButtons reads every button by message, turns each into a ToolItemLook and rebuilds
 * the Item widgets only when ItemsFit rejects the shown ones. It then pushes each look onto its
 * Item through ShowLook, and restyles and re-indents last. Pictures are fetched per image list and
 * index on first need and cached in pictures_ until ApplyImages or the destructor drops them.
 * Clicks on a button or its arrow are posted to the control as kWmDesktopButton, and tips are
 * asked of the control only when GTK is about to show one.
 */
#include "platform/gtk/toolbar_view.h"

#include <algorithm>
#include <string>

#include "platform/charset.h"
#include "platform/control_messages.h"
#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gtk/pixbufs.h"
#include "platform/gtk/showing_layer_state.h"
#include "platform/gtk/signal_connections.h"
#include "platform/image_lists.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

// Style classes of the toolbar that the application's style sheet dresses.
constexpr char kDividerClass[] = "quillan-divider";
constexpr char kRaisedClass[] = "quillan-raised";
// A picture from the disabled list is shown as it is, not dimmed once more.
constexpr char kOwnDisabledPictureClass[] = "quillan-own-disabled-picture";

// Adds or removes one style class, so that a style-sheet rule follows a boolean.
void SetStyleClass(GtkWidget* widget, const char* name, bool on) {
  GtkStyleContext* context = gtk_widget_get_style_context(widget);
  if (on) {
    gtk_style_context_add_class(context, name);
  } else {
    gtk_style_context_remove_class(context, name);
  }
}

// Going through uint32 keeps the 32-bit pattern of a negative command: -1 arrives as 4294967295
// whenever WParam is wider than 32 bits, never sign-extended.
WParam CommandParam(std::int32_t command) {
  return static_cast<WParam>(static_cast<std::uint32_t>(command));
}

// kNormal, and any value not listed, falls through to the normal image list.
std::uint32_t ImageListMessage(ToolImageList list) {
  switch (list) {
    case ToolImageList::kHot:
      return kTbGetHotImageList;
    case ToolImageList::kDisabled:
      return kTbGetDisabledImageList;
    case ToolImageList::kNormal:
      break;
  }
  return kTbGetImageList;
}

// Sending with lParam 0 asks only for the length, and the buffer gets one extra char for the
// terminator. The copied count is clamped into [0, length], so for length 4 and copied 4 the
// result is a 4-char string with no trailing nul. A zero or negative length returns empty without
// a second message.
std::string ButtonText(Hwnd toolbar, std::int32_t command) {
  const LResult length = SendMessage(toolbar, kTbGetButtonText, CommandParam(command), 0);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LResult copied = SendMessage(toolbar, kTbGetButtonText, CommandParam(command),
                                     reinterpret_cast<LParam>(text.data()));
  text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
  return text;
}

// The tip as the control gives it now (nothing without the tool-tips style).
std::string ButtonTip(Hwnd toolbar, std::int32_t command) {
  // The zeroed buffer and the clamp to kToolTipTextSize - 1 keep a negative result to an empty
  // string and an overlong count inside the buffer.
  char buffer[kToolTipTextSize] = {};
  const LResult length = SendMessage(toolbar, kTbGetToolTipText, CommandParam(command),
                                     reinterpret_cast<LParam>(buffer));
  return std::string(buffer, static_cast<std::size_t>(std::clamp<LResult>(
                                 length, 0, static_cast<LResult>(kToolTipTextSize - 1))));
}

// Assistive technology hears of every change of a name, so only changes are made.
void NameAccessible(GtkWidget* widget, const std::string& name, const std::string& description) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const char* current_name = atk_object_get_name(accessible);
  // A null current name counts as a change, so even an empty name is set once.
  if (current_name == nullptr || name != current_name) {
    atk_object_set_name(accessible, name.c_str());
  }
  const char* current_description = atk_object_get_description(accessible);
  if (current_description == nullptr || description != current_description) {
    atk_object_set_description(accessible, description.c_str());
  }
}

}  // namespace

// The widgets of one button of the control.
struct ToolbarView::Item {
  // Lets the static signal handlers, which get only the Item, reach the view and its hwnd.
  ToolbarView* view = nullptr;
  // Holds the look last shown; MakeItems fills in only the kind and ShowLook replaces the rest.
  ToolItemLook look;
  GtkToolItem* tool_item = nullptr;
  // The toggle button inside a toggle tool button; null for a separator.
  GtkWidget* button = nullptr;
  GtkWidget* picture = nullptr;  // the tool button's icon widget, while it has a picture
  // Set only for kButtonWithArrow; null arrow_item is how the rest of the view tells an item has
  // no arrow.
  GtkToolItem* arrow_item = nullptr;
  GtkWidget* arrow = nullptr;
  // Covers the handlers of both the button and the arrow; DropItems disconnects them before
  // destroying the widgets.
  SignalConnections signals;
};

// The indent spacer is inserted at position 0, and MakeItems appends with -1, so the spacer always
// stays ahead of every button. The toolbar serves as the outer, styled and accessible widget at
// once.
ToolbarView::ToolbarView(ViewHost& host, Hwnd hwnd)
    : View(host, hwnd), toolbar_(gtk_toolbar_new()), indent_(gtk_tool_item_new()) {
  GtkToolbar* toolbar = GTK_TOOLBAR(toolbar_);
  // Buttons that do not fit go to the overflow menu rather than past the window's edge.
  gtk_toolbar_set_show_arrow(toolbar, TRUE);
  gtk_toolbar_set_icon_size(toolbar, GTK_ICON_SIZE_SMALL_TOOLBAR);
  // Tagging the spacer lets HwndOfWidget map it back to this control.
  Adopt(GTK_WIDGET(indent_));
  gtk_toolbar_insert(toolbar, indent_, 0);
  SetWidgets(toolbar_, toolbar_, toolbar_);
}

// Handlers go before widgets, and the cached pixbufs each lose the one reference the cache holds.
ToolbarView::~ToolbarView() {
  DropItems();
  DropPictures();
}

void ToolbarView::ApplyOwn(WindowChange change) {
  switch (change) {
    case WindowChange::kStyle:
      ApplyToolbarStyle();
      break;
    case WindowChange::kButtons:
      ApplyButtons();
      // The keyboard's button moved, or the buttons were made anew.
      if (GetFocus() == hwnd()) {
        // focus_widget is null when the control has no hot item or the hot one is a separator; the
        // focus then stays where it is.
        if (GtkWidget* widget = focus_widget()) GrabFocus(widget);
      }
      break;
    case WindowChange::kImages:
      ApplyImages();
      break;
    default:
      break;
  }
}

GtkWidget* ToolbarView::focus_widget() const {
  // An index of -1 or anything past items_ means no button. Each control button, separators
  // included, has one Item at the same index, so the index is used directly.
  const LResult hot = SendMessage(hwnd(), kTbGetHotItem, 0, 0);
  if (hot < 0 || static_cast<std::size_t>(hot) >= items_.size()) return nullptr;
  return items_[static_cast<std::size_t>(hot)]->button;
}

// Label placement is judged from looks_, so ApplyButtons must store the new looks before calling
// this. The GTK style is set only when it differs, which spares a relayout.
void ToolbarView::ApplyToolbarStyle() {
  const std::uint32_t style = Style();
  GtkToolbarStyle shown = GTK_TOOLBAR_ICONS;
  switch (ToolbarLabelsOf(style, looks_)) {
    case ToolbarLabels::kBelow:
      shown = GTK_TOOLBAR_BOTH;
      break;
    case ToolbarLabels::kBeside:
      shown = GTK_TOOLBAR_BOTH_HORIZ;
      break;
    case ToolbarLabels::kNone:
      break;
  }
  if (gtk_toolbar_get_style(GTK_TOOLBAR(toolbar_)) != shown) {
    gtk_toolbar_set_style(GTK_TOOLBAR(toolbar_), shown);
  }
  const bool flat = (style & kTbStyleFlat) != 0;
  SetStyleClass(toolbar_, kDividerClass, (style & kCcsNoDivider) == 0);
  SetStyleClass(toolbar_, kRaisedClass, !flat);
  for (const auto& item : items_) {
    if (item->arrow != nullptr) {
      // Only items with an arrow part have an arrow; their relief follows the flat style, like the
      // toolbar's own class.
      gtk_button_set_relief(GTK_BUTTON(item->arrow), flat ? GTK_RELIEF_NONE : GTK_RELIEF_NORMAL);
    }
  }
}

void ToolbarView::ApplyButtons() {
  const Hwnd toolbar = hwnd();
  // The loop ends at the first button the control fails to give, so looks may hold fewer entries
  // than count.
  const auto count = static_cast<int>(SendMessage(toolbar, kTbButtonCount, 0, 0));
  const auto ex_style = static_cast<std::uint32_t>(SendMessage(toolbar, kTbGetExtendedStyle, 0, 0));
  std::vector<ToolItemLook> looks;
  for (int index = 0; index < count; ++index) {
    TbButton button;
    if (SendMessage(toolbar, kTbGetButton, static_cast<WParam>(index),
                    reinterpret_cast<LParam>(&button)) == 0) {
      break;
    }
    std::string text;
    std::string tip;
    // Separators get no text or tip, so no message is sent for them.
    if ((button.style & kTbStyleSep) == 0) {
      text = ButtonText(toolbar, button.command);
      tip = ButtonTip(toolbar, button.command);
    }
    looks.push_back(ToolItemLookOf(button, text, tip, ex_style));
  }
  // ItemsFit compares with the looks now shown. DropItems also clears looks_, and MakeItems makes
  // one Item per look, so items_ and looks end up the same length.
  if (!ItemsFit(looks_, looks)) {
    DropItems();
    MakeItems(looks);
  }
  // Safe to index items_ by i: either the items fitted, with the same count, or they were just
  // made from looks.
  for (std::size_t i = 0; i < looks.size(); ++i) ShowLook(*items_[i], looks[i]);
  looks_ = std::move(looks);
  ApplyToolbarStyle();
  ApplyIndent();
}

// Uses the first index whose rectangle the control reports and takes its left edge, negatives as
// 0. With left 6 the spacer is 6 pixels wide and shown; with 0 it is hidden.
void ToolbarView::ApplyIndent() {
  // The control keeps its indent to itself; its first shown button sits there.
  int indent = 0;
  for (std::size_t index = 0; index < looks_.size(); ++index) {
    Rect rect;
    if (SendMessage(hwnd(), kTbGetItemRect, index, reinterpret_cast<LParam>(&rect)) != 0) {
      indent = std::max(0, rect.left);
      break;
    }
  }
  gtk_widget_set_size_request(GTK_WIDGET(indent_), indent, -1);
  gtk_widget_set_visible(GTK_WIDGET(indent_), indent > 0);
}

// The image lists may have changed, so the whole cache goes and every item picks its picture
// again; Picture refills the cache as needed.
void ToolbarView::ApplyImages() {
  DropPictures();
  for (const auto& item : items_) ShowImage(*item);
}

void ToolbarView::MakeItems(const std::vector<ToolItemLook>& looks) {
  GtkToolbar* toolbar = GTK_TOOLBAR(toolbar_);
  // Each new Item keeps only its kind here; ShowLook sets the text, state and picture after the
  // items are inserted.
  for (const ToolItemLook& look : looks) {
    auto item = std::make_unique<Item>();
    item->view = this;
    item->look.kind = look.kind;
    if (look.kind == ToolItemKind::kSeparator) {
      item->tool_item = gtk_separator_tool_item_new();
    } else {
      // A toggle tool button can show the pushed-in state the control holds.
      item->tool_item = gtk_toggle_tool_button_new();
      // Texts beside the pictures show only on important items.
      gtk_tool_item_set_is_important(item->tool_item, TRUE);
      item->button = gtk_bin_get_child(GTK_BIN(item->tool_item));
      // Tagging the inner button lets HwndOfWidget and the focus code map it to this control.
      Adopt(item->button);
      // The focus is the control's: it comes from the layer, never from a click.
      gtk_widget_set_can_focus(item->button, TRUE);
      gtk_widget_set_focus_on_click(item->button, FALSE);
      gtk_widget_set_has_tooltip(item->button, TRUE);
      // item.get() is stable because each Item is heap-held by unique_ptr, even when items_ grows.
      item->signals.Connect(item->button, "clicked", G_CALLBACK(OnClicked), item.get());
      item->signals.Connect(item->button, "query-tooltip", G_CALLBACK(OnQueryTooltip), item.get());
      item->signals.Connect(item->button, "state-flags-changed", G_CALLBACK(OnButtonStateFlags),
                            item.get());
    }
    Adopt(GTK_WIDGET(item->tool_item));
    // Appending with -1 keeps the control's button order after the indent spacer.
    gtk_toolbar_insert(toolbar, item->tool_item, -1);
    if (look.kind == ToolItemKind::kButtonWithArrow) {
      item->arrow_item = gtk_tool_item_new();
      item->arrow = gtk_button_new_from_icon_name("pan-down-symbolic", GTK_ICON_SIZE_MENU);
      gtk_widget_set_can_focus(item->arrow, FALSE);
      gtk_widget_set_has_tooltip(item->arrow, TRUE);
      gtk_container_add(GTK_CONTAINER(item->arrow_item), item->arrow);
      gtk_widget_show(item->arrow);
      Adopt(GTK_WIDGET(item->arrow_item));
      Adopt(item->arrow);
      item->signals.Connect(item->arrow, "clicked", G_CALLBACK(OnArrowClicked), item.get());
      item->signals.Connect(item->arrow, "query-tooltip", G_CALLBACK(OnQueryTooltip), item.get());
      // The arrow item goes straight after its own button.
      gtk_toolbar_insert(toolbar, item->arrow_item, -1);
    }
    items_.push_back(std::move(item));
  }
}

void ToolbarView::DropItems() {
  for (const auto& item : items_) {
    // No handler may run for an item that is going.
    item->signals.DisconnectAll();
    // Destroying a tool item also removes it from the toolbar.
    gtk_widget_destroy(GTK_WIDGET(item->tool_item));
    if (item->arrow_item != nullptr) gtk_widget_destroy(GTK_WIDGET(item->arrow_item));
  }
  items_.clear();
  // Clearing looks_ makes the next ItemsFit see no shown items.
  looks_.clear();
}

void ToolbarView::ShowLook(Item& item, const ToolItemLook& look) {
  item.look = look;
  gtk_widget_set_visible(GTK_WIDGET(item.tool_item), look.visible);
  // A separator takes only its visibility from the look.
  if (look.kind == ToolItemKind::kSeparator) return;
  GtkToolButton* tool_button = GTK_TOOL_BUTTON(item.tool_item);
  const char* label = gtk_tool_button_get_label(tool_button);
  // A null label counts as empty, and empty text sets a null label, so a text-less button carries
  // no label.
  if (look.text != (label == nullptr ? "" : label)) {
    gtk_tool_button_set_label(tool_button, look.text.empty() ? nullptr : look.text.c_str());
  }
  GtkToggleButton* toggle = GTK_TOGGLE_BUTTON(item.button);
  // Setting the state makes the toggle button emit its click. That click is ignored only because
  // Apply runs under ShowingLayerState, so the state is set only when it differs.
  if ((gtk_toggle_button_get_active(toggle) != FALSE) != look.pushed_in) {
    gtk_toggle_button_set_active(toggle, look.pushed_in);
  }
  gtk_toggle_button_set_inconsistent(toggle, look.indeterminate);
  gtk_widget_set_sensitive(GTK_WIDGET(item.tool_item), look.enabled);
  const std::string name = ToolItemName(look);
  NameAccessible(item.button, name, look.tip);
  if (item.arrow_item != nullptr) {
    gtk_widget_set_visible(GTK_WIDGET(item.arrow_item), look.visible);
    gtk_widget_set_sensitive(GTK_WIDGET(item.arrow_item), look.enabled);
    // The arrow's name is the button's name plus a down-pointing mark, with the same description.
    NameAccessible(item.arrow, name + " \u25BE", look.tip);
  }
  // Enabled state and the image index may have changed, and both choose the picture.
  ShowImage(item);
}

void ToolbarView::ShowImage(Item& item) {
  // Separators have no button and no picture.
  if (item.button == nullptr) return;
  const int index = item.look.image;
  // The prelight flag is GTK's mark for the mouse being over the button, and it counts as hot.
  const bool hot = (gtk_widget_get_state_flags(item.button) & GTK_STATE_FLAG_PRELIGHT) != 0;
  const ToolImageList list =
      ToolImageListFor(item.look.enabled, hot, Picture(ToolImageList::kHot, index) != nullptr,
                       Picture(ToolImageList::kDisabled, index) != nullptr);
  GdkPixbuf* picture = Picture(list, index);
  GtkToolButton* tool_button = GTK_TOOL_BUTTON(item.tool_item);
  // With no picture in the chosen list, any icon widget is removed and the button shows without
  // one.
  if (picture == nullptr) {
    if (item.picture != nullptr) {
      item.picture = nullptr;
      gtk_tool_button_set_icon_widget(tool_button, nullptr);
    }
    return;
  }
  if (item.picture == nullptr) {
    item.picture = gtk_image_new();
    Adopt(item.picture);
    gtk_widget_show(item.picture);
    gtk_tool_button_set_icon_widget(tool_button, item.picture);
  }
  // The pixbuf is reset only when it is another pixbuf, to spare a redraw.
  if (gtk_image_get_pixbuf(GTK_IMAGE(item.picture)) != picture) {
    gtk_image_set_from_pixbuf(GTK_IMAGE(item.picture), picture);
  }
  SetStyleClass(item.picture, kOwnDisabledPictureClass, list == ToolImageList::kDisabled);
}

GdkPixbuf* ToolbarView::Picture(ToolImageList list, int index) {
  // A negative index means no image and is not cached.
  if (index < 0) return nullptr;
  const auto key = std::make_pair(list, index);
  // Misses are cached as null too, so a missing image is not asked for again until DropPictures.
  if (auto found = pictures_.find(key); found != pictures_.end()) return found->second;
  const auto handle = static_cast<HImageList>(SendMessage(hwnd(), ImageListMessage(list), 0, 0));
  Image image;
  // Each non-null entry holds the reference PixbufOf gave, which DropPictures releases.
  GdkPixbuf* picture = ImageListGetImage(handle, index, &image) ? PixbufOf(image) : nullptr;
  pictures_.emplace(key, picture);
  return picture;
}

void ToolbarView::DropPictures() {
  for (const auto& [key, picture] : pictures_) {
    if (picture != nullptr) g_object_unref(picture);
  }
  pictures_.clear();
}

void ToolbarView::OnClicked(GtkButton* button, gpointer data) {
  // Clicks raised while the layer is showing its own state are not the user's.
  if (ShowingLayerState::Active()) return;
  auto* item = static_cast<Item*>(data);
  {
    // The toggle button turned itself over; the control's state is what shows.
    ShowingLayerState showing;
    GtkToggleButton* toggle = GTK_TOGGLE_BUTTON(button);
    if ((gtk_toggle_button_get_active(toggle) != FALSE) != item->look.pushed_in) {
      gtk_toggle_button_set_active(toggle, item->look.pushed_in);
    }
  }
  // lParam 0 marks the button itself; the control decides what the click does.
  PostInput(item->view->hwnd(), kWmDesktopButton, CommandParam(item->look.command), 0);
}

void ToolbarView::OnArrowClicked(GtkButton*, gpointer data) {
  if (ShowingLayerState::Active()) return;
  auto* item = static_cast<Item*>(data);
  // lParam 1 marks the arrow part of the same command.
  PostInput(item->view->hwnd(), kWmDesktopButton, CommandParam(item->look.command), 1);
}

gboolean ToolbarView::OnQueryTooltip(GtkWidget*, gint, gint, gboolean, GtkTooltip* tooltip,
                                     gpointer data) {
  auto* item = static_cast<Item*>(data);
  const std::string tip = ButtonTip(item->view->hwnd(), item->look.command);
  // Returning FALSE with no tip makes GTK show none.
  if (tip.empty()) return FALSE;
  gtk_tooltip_set_text(tooltip, GbkToUtf8(tip).utf8.c_str());
  return TRUE;
}

void ToolbarView::OnButtonStateFlags(GtkWidget* button, GtkStateFlags previous, gpointer data) {
  const GtkStateFlags now = gtk_widget_get_state_flags(button);
  // XOR of the old and new flags isolates whether the prelight bit flipped; other state changes
  // are ignored.
  if (((now ^ previous) & GTK_STATE_FLAG_PRELIGHT) == 0) return;
  auto* item = static_cast<Item*>(data);
  // Only a button with a picture of its own under the mouse changes it.
  if (item->view->Picture(ToolImageList::kHot, item->look.image) != nullptr) {
    item->view->ShowImage(*item);
  }
}

}  // namespace quillan::platform::gtk
