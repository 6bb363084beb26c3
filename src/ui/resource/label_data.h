// The component data of a label: its stored properties, decoded at creation and written
// back (always at the newest version) when its state is serialized. Defaults are those of
// a borderless label with black text on the button-face colour and grey/white edge colours.
#ifndef QUILLAN_UI_RESOURCE_LABEL_DATA_H_
#define QUILLAN_UI_RESOURCE_LABEL_DATA_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/resource/colour.h"

namespace quillan::ui {

struct LabelData {
  static constexpr std::uint32_t kNewestVersion = 2;

  std::uint32_t property9 = 0;
  std::uint32_t property10 = 8;
  std::int32_t border_style = 0;  // 3 = the shallow sunken frame
  std::uint32_t property12 = kGrey;
  std::uint32_t property13 = kWhite;
  std::uint32_t property14 = kGrey;
  std::uint32_t text_colour = kBlack;
  std::uint32_t background_colour = kButtonFaceColour;
  std::uint32_t property19 = 1;
  std::uint32_t property20 = 0;
  std::uint32_t property21 = kGrey;
  std::uint32_t property22 = kWhite;
  std::uint32_t property23 = kGrey;
  std::uint32_t property24 = 0;
  std::uint32_t property25 = 1;
  std::uint32_t property26 = 0;
  std::vector<std::uint8_t> font;  // a LogFont block; empty = the default font
  std::vector<std::uint8_t> picture;
  std::string caption;
  std::string property27;  // version 2
  std::string property28;  // version 2

  friend bool operator==(const LabelData&, const LabelData&) = default;
};

// Versions 0 to 2; fields a version lacks keep their defaults. Refuses a newer version
// and data that ends inside a field; bytes after the last field are ignored.
std::optional<LabelData> ReadLabelData(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> WriteLabelData(const LabelData& label);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_LABEL_DATA_H_
