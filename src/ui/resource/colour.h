// Colours in component data: 0x00BBGGRR, or the marker for the system button-face colour.
#ifndef QUILLAN_UI_RESOURCE_COLOUR_H_
#define QUILLAN_UI_RESOURCE_COLOUR_H_

#include <cstdint>

namespace quillan::ui {

inline constexpr std::uint32_t kButtonFaceColour = 0xFF000000;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kGrey = 0x808080;

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_COLOUR_H_
