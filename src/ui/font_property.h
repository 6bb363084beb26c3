// Font properties (type code 1013) as compiled code reads and writes them: the whole font as
// a font value, or one part of it by sub-property index: 0 angle, 1 bold, 2 italic,
// 3 underline, 4 strike-out, 5 size in points, 6 face name.
#ifndef QUILLAN_UI_FONT_PROPERTY_H_
#define QUILLAN_UI_FONT_PROPERTY_H_

#include <cstdint>
#include <span>
#include <string>

#include "platform/gdi.h"

namespace quillan::ui {

// The whole-font value: seven words, the last one the face name text (GBK). A read gives it
// as one runtime heap block, the face name stored behind the words.
struct FontValue {
  std::int32_t angle = 0;  // tenths of a degree
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  std::int32_t strike_out = 0;
  std::int32_t size = 0;  // points
  const char* face_name = nullptr;
};

inline constexpr std::int32_t kWholeFont = -1;

// The font of a font block (the default GUI font's for an empty one).
platform::LogFont FontOfBlock(std::span<const std::uint8_t> block);
// Reads a part (or, for kWholeFont, a new heap block holding a FontValue) as a 64-bit value;
// the face name as a new text.
std::uint64_t ReadFontPart(const platform::LogFont& font, std::int32_t sub);
// Changes a part, or the whole font from a FontValue pointer, by the font rules: the angle
// taken modulo 3600, bold as weight 700, the size in points at the screen's resolution, a
// face name of 1 to 31 bytes (otherwise "宋体").
void WriteFontPart(platform::LogFont* font, std::int32_t sub, std::uint64_t value);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_FONT_PROPERTY_H_
