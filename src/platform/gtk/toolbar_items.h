// What the toolbar view makes of the toolbar control's buttons: the GTK item each button
// needs and the look it shows, worked out from the control's records alone, so that the view
// only has to build widgets and set their states.
#ifndef QUILLAN_PLATFORM_GTK_TOOLBAR_ITEMS_H_
#define QUILLAN_PLATFORM_GTK_TOOLBAR_ITEMS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control_messages.h"

namespace quillan::platform::gtk {

// The widgets a button needs. A drop-down button with an arrow part of its own gets a
// second, narrow button beside it for the arrow.
enum class ToolItemKind { kSeparator, kButton, kButtonWithArrow };

struct ToolItemLook {
  ToolItemKind kind = ToolItemKind::kButton;
  std::int32_t command = 0;
  int image = -1;    // index into the image lists, -1 for none
  std::string text;  // UTF-8
  std::string tip;   // UTF-8
  // Pressed or checked: the button is shown pushed in. Only the control changes it.
  bool pushed_in = false;
  bool indeterminate = false;
  bool enabled = true;
  bool visible = true;
  friend bool operator==(const ToolItemLook&, const ToolItemLook&) = default;
};

// The look of one button, its text and tip in GBK; `toolbar_ex_style` is the control's
// extended style (kTbStyleExDrawDdArrows gives drop-down buttons their arrow part).
ToolItemLook ToolItemLookOf(const TbButton& button, std::string_view gbk_text,
                            std::string_view gbk_tip, std::uint32_t toolbar_ex_style);

// Whether the items made for `shown` can show `wanted` by changing their states, texts and
// images: the same number of buttons, each of the same kind. Otherwise they are made anew.
bool ItemsFit(const std::vector<ToolItemLook>& shown, const std::vector<ToolItemLook>& wanted);

// Where the texts go: nowhere when no button has one (image-only buttons), else below the
// images, or beside them with kTbStyleList.
enum class ToolbarLabels { kNone, kBelow, kBeside };
ToolbarLabels ToolbarLabelsOf(std::uint32_t toolbar_style, const std::vector<ToolItemLook>& items);

// The image list a button's picture comes from: the disabled list for a disabled button and
// the hot list under the mouse, each only where it holds the picture.
enum class ToolImageList { kNormal, kHot, kDisabled };
ToolImageList ToolImageListFor(bool enabled, bool hot, bool hot_has_image, bool disabled_has_image);

// The accessible name of a button: its text, or its tip when it shows only a picture.
std::string ToolItemName(const ToolItemLook& look);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_TOOLBAR_ITEMS_H_
