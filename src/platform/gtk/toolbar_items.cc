/*
 * Turns the toolbar control's button records, with their style and state flags, into looks for the
 * GTK toolbar, and decides small layout questions about them. ToolItemLookOf converts one button
 * with its GBK text and tip into UTF-8. ItemsFit tells whether the shown items can take a new list
 * without being rebuilt, and the remaining functions choose label placement, image list and an
 * item's name.
 */
#include "platform/gtk/toolbar_items.h"

#include "platform/charset.h"

namespace quillan::platform::gtk {

ToolItemLook ToolItemLookOf(const TbButton& button, std::string_view gbk_text,
                            std::string_view gbk_tip, std::uint32_t toolbar_ex_style) {
  ToolItemLook look;
  look.command = button.command;
  look.visible = (button.state & kTbStateHidden) == 0;
  // Separators return early with only command and visibility set; text, image and state keep their
  // defaults.
  if ((button.style & kTbStyleSep) != 0) {
    look.kind = ToolItemKind::kSeparator;
    return look;
  }
  // A separate arrow part appears only when the button is a drop-down and the toolbar's extended
  // style draws drop-down arrows.
  const bool arrow_part =
      (button.style & kTbStyleDropDown) != 0 && (toolbar_ex_style & kTbStyleExDrawDdArrows) != 0;
  look.kind = arrow_part ? ToolItemKind::kButtonWithArrow : ToolItemKind::kButton;
  // Any negative image index is collapsed to -1.
  look.image = button.image < 0 ? -1 : button.image;
  look.text = GbkToUtf8(gbk_text).utf8;
  look.tip = GbkToUtf8(gbk_tip).utf8;
  // Either the pressed or the checked state shows the button pushed in.
  look.pushed_in = (button.state & (kTbStatePressed | kTbStateChecked)) != 0;
  look.indeterminate = (button.state & kTbStateIndeterminate) != 0;
  look.enabled = (button.state & kTbStateEnabled) != 0;
  return look;
}

// Only the count and each position's kind are compared, so a change to text, image or state alone
// still fits.
bool ItemsFit(const std::vector<ToolItemLook>& shown, const std::vector<ToolItemLook>& wanted) {
  if (shown.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].kind != wanted[i].kind) return false;
  }
  return true;
}

// Labels are shown once any non-separator item has text; the list style then puts them beside the
// image, otherwise below. One button labelled in a list-style toolbar gives kBeside.
ToolbarLabels ToolbarLabelsOf(std::uint32_t toolbar_style, const std::vector<ToolItemLook>& items) {
  for (const ToolItemLook& item : items) {
    if (item.kind != ToolItemKind::kSeparator && !item.text.empty()) {
      return (toolbar_style & kTbStyleList) != 0 ? ToolbarLabels::kBeside : ToolbarLabels::kBelow;
    }
  }
  return ToolbarLabels::kNone;
}

// A disabled item uses the disabled list only if that list has its image; an enabled hot item uses
// the hot list only if that list has its image; otherwise the normal list.
ToolImageList ToolImageListFor(bool enabled, bool hot, bool hot_has_image,
                               bool disabled_has_image) {
  if (!enabled) return disabled_has_image ? ToolImageList::kDisabled : ToolImageList::kNormal;
  return hot && hot_has_image ? ToolImageList::kHot : ToolImageList::kNormal;
}

// Falls back on the tip when the item has no text.
std::string ToolItemName(const ToolItemLook& look) {
  return look.text.empty() ? look.tip : look.text;
}

}  // namespace quillan::platform::gtk
