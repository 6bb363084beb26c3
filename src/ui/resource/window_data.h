// The component data of a window unit: the window's own stored properties. Decoded when
// the window is created, written back (always at the newest version) when its state is
// serialized. Defaults are those of a fixed-border window centred on the screen with a
// control box and no minimise or maximise button; 32-bit booleans are kept as stored.
#ifndef QUILLAN_UI_RESOURCE_WINDOW_DATA_H_
#define QUILLAN_UI_RESOURCE_WINDOW_DATA_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/resource/colour.h"

namespace quillan::ui {

struct WindowData {
  static constexpr std::uint32_t kNewestVersion = 6;

  std::uint32_t border = 2;  // 0 none to 6
  std::uint32_t property14 = 1;
  std::uint32_t background_colour = kButtonFaceColour;
  std::uint32_t minimise_button = 0;
  std::uint32_t maximise_button = 0;
  std::uint32_t control_box = 1;
  std::uint32_t start_position = 1;  // 1 centred, 2 minimised, 3 maximised
  std::uint32_t close_allowed = 1;
  std::uint32_t picture_mode = 0;
  std::uint32_t enter_moves_focus = 0;
  std::uint32_t escape_closes = 1;
  std::uint32_t help_key = 0;
  std::int32_t help_context = 0;
  std::uint32_t own_taskbar_button = 1;  // version 2 on
  std::uint32_t drag_anywhere = 0;       // version 3 on
  std::uint32_t property28 = 0;          // version 3 on
  std::uint32_t always_on_top = 0;       // version 4 on
  std::uint32_t property30 = 0;          // version 5 on
  std::string property31;                // version 6
  std::vector<std::uint8_t> background_picture;
  std::vector<std::uint8_t> icon;  // an icon file; empty = none
  std::vector<std::uint8_t> data_block;
  std::string caption;
  std::string help_file;

  friend bool operator==(const WindowData&, const WindowData&) = default;
};

// Versions 0 to 6; fields a version lacks keep their defaults. Refuses a newer version
// and data that ends inside a field; bytes after the last field are ignored.
std::optional<WindowData> ReadWindowData(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> WriteWindowData(const WindowData& window);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_WINDOW_DATA_H_
