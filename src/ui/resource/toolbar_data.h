// The component data of a toolbar: its stored settings, font, image-list blocks and button
// list. Decoded at creation and written back when its state is serialized; the state
// commands change a button's stored state byte and write the list back. Image-list blocks
// are kept as stored ("MITL", four skipped bytes, then an image-list stream).
#ifndef QUILLAN_UI_RESOURCE_TOOLBAR_DATA_H_
#define QUILLAN_UI_RESOURCE_TOOLBAR_DATA_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/resource/colour.h"

namespace quillan::ui {

// Stored button state bits, as the common control uses them (4 means enabled here).
inline constexpr std::uint8_t kButtonChecked = 0x01;
inline constexpr std::uint8_t kButtonPressed = 0x02;
inline constexpr std::uint8_t kButtonEnabled = 0x04;
inline constexpr std::uint8_t kButtonHidden = 0x08;
inline constexpr std::uint8_t kButtonIndeterminate = 0x10;

// Button styles.
inline constexpr std::uint8_t kButtonStyleButton = 0;
inline constexpr std::uint8_t kButtonStyleSeparator = 1;
inline constexpr std::uint8_t kButtonStyleCheck = 2;
inline constexpr std::uint8_t kButtonStyleCheckGroup = 6;
inline constexpr std::uint8_t kButtonStyleDropDown = 8;

struct ToolbarButton {
  std::int32_t image = -1;  // index into the image lists; -1 = none
  std::uint8_t state = kButtonEnabled;
  std::uint8_t style = kButtonStyleButton;
  std::string text;
  std::string tip;

  friend bool operator==(const ToolbarButton&, const ToolbarButton&) = default;
};

struct ToolbarData {
  static constexpr std::uint32_t kNewestVersion = 1;

  std::uint32_t background_colour = kButtonFaceColour;
  std::uint32_t alignment = 0;  // 0 top, 1 bottom, 2 none
  std::uint32_t flat = 1;
  std::uint32_t divider = 1;
  std::uint32_t list_style = 0;
  std::uint32_t wrappable = 1;
  std::int32_t indent = 0;
  std::vector<std::uint8_t> font;  // a LogFont block; empty = the default font
  std::vector<std::uint8_t> image_list;
  std::vector<std::uint8_t> hot_image_list;
  std::vector<std::uint8_t> disabled_image_list;
  std::vector<ToolbarButton> buttons;

  friend bool operator==(const ToolbarData&, const ToolbarData&) = default;
};

// Versions 0 and 1. Refuses a newer version, data that ends inside a field and a button
// block that ReadToolbarButtons refuses; bytes after the last field are ignored.
std::optional<ToolbarData> ReadToolbarData(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> WriteToolbarData(const ToolbarData& toolbar);

// The button block: a 32-bit count, then each button's image, state, style, text and tip
// (zero-terminated). An empty block holds no buttons; bytes after the last button are
// ignored. Refuses a block that ends inside a button.
std::optional<std::vector<ToolbarButton>> ReadToolbarButtons(std::span<const std::uint8_t> block);
// Texts and tips are written up to their first zero byte.
std::vector<std::uint8_t> WriteToolbarButtons(const std::vector<ToolbarButton>& buttons);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_TOOLBAR_DATA_H_
