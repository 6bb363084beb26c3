// The component data of an edit box: its stored properties, decoded at creation and
// written back (always at the newest version) when its state is serialized. Defaults are
// those of an empty single-line box with a sunken border, black text on white.
#ifndef QUILLAN_UI_RESOURCE_EDIT_BOX_DATA_H_
#define QUILLAN_UI_RESOURCE_EDIT_BOX_DATA_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/resource/colour.h"

namespace quillan::ui {

struct EditBoxData {
  static constexpr std::uint32_t kNewestVersion = 2;

  std::uint32_t border = 1;  // 0 none, 1 sunken, 2 raised, 3 thin sunken, 4 both, 5 line
  std::uint32_t text_colour = kBlack;
  std::uint32_t background_colour = kWhite;
  std::uint32_t hide_selection = 1;
  std::int32_t max_length = 0;  // 0 = the platform maximum
  std::uint32_t multi_line = 0;
  std::uint32_t scroll_bars = 0;  // 0 none, 1 horizontal, 2 vertical, 3 both
  std::uint32_t alignment = 0;    // 0 left, 1 centred, 2 right
  std::uint32_t input_mode = 0;   // 0 normal, 1 read-only, 2 password
  std::uint16_t password_char = '*';
  std::uint32_t letter_case = 0;  // 0 unchanged, 1 lower, 2 upper
  std::uint32_t spin_button = 0;
  std::int32_t spin_min = 0;
  std::int32_t spin_max = 100;
  std::int32_t selection_start = 0;
  std::int32_t selection_length = 0;
  std::vector<std::uint8_t> font;  // a LogFont block; empty = the default font
  std::string content;
  std::string property27;  // version 2
  std::string property28;  // version 2

  friend bool operator==(const EditBoxData&, const EditBoxData&) = default;
};

// Versions 0 to 2; fields a version lacks keep their defaults. Refuses a newer version
// and data that ends inside a field; bytes after the last field are ignored.
std::optional<EditBoxData> ReadEditBoxData(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> WriteEditBoxData(const EditBoxData& edit_box);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_EDIT_BOX_DATA_H_
