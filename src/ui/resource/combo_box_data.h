// The component data of a combo box: its stored properties and items, decoded at creation
// and written back (always at the newest version) when its state is serialized. Defaults
// are those of an empty drop-down list with no selection, black text on white.
#ifndef QUILLAN_UI_RESOURCE_COMBO_BOX_DATA_H_
#define QUILLAN_UI_RESOURCE_COMBO_BOX_DATA_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/resource/colour.h"

namespace quillan::ui {

struct ComboBoxData {
  static constexpr std::uint32_t kNewestVersion = 3;
  // The item texts are counted in 16 bits.
  static constexpr std::size_t kMaxItemTexts = 0xFFFF;

  std::uint32_t kind = 2;  // 0 simple, 1 drop-down, other values drop-down list
  std::int32_t max_length = 0;
  std::int32_t selection_start = 0;
  std::int32_t selection_length = 0;
  std::uint32_t property14 = 0;
  std::int32_t property15 = 1;
  std::uint32_t text_colour = kBlack;
  std::uint32_t background_colour = kWhite;
  std::int32_t current_selection = -1;  // item index from 0; -1 = none
  std::vector<std::uint8_t> font;       // a LogFont block; empty = the default font
  // One value per item while values last; the two lists need not be of equal length.
  std::vector<std::uint32_t> item_values;
  std::string content;
  std::vector<std::string> item_texts;
  std::string property22;        // version 2 on
  std::string property23;        // version 2 on
  std::uint32_t property24 = 0;  // version 3

  friend bool operator==(const ComboBoxData&, const ComboBoxData&) = default;
};

// Versions 0 to 3; fields a version lacks keep their defaults. Refuses a newer version,
// data that ends inside a field and an item-value block whose length is not a multiple of
// 4; bytes after the last field are ignored.
std::optional<ComboBoxData> ReadComboBoxData(std::span<const std::uint8_t> data);
// Writes at most kMaxItemTexts item texts: more cannot be counted.
std::vector<std::uint8_t> WriteComboBoxData(const ComboBoxData& combo_box);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_COMBO_BOX_DATA_H_
