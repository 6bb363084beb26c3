// Written in UTF-8; the build turns the Chinese literal into GBK bytes.
#include "ui/font_property.h"

#include <cstring>
#include <string_view>

#include "runtime/heap.h"
#include "runtime/values.h"
#include "ui/component.h"

namespace quillan::ui {
namespace {

// Face used when the given name is empty or longer than 31 bytes.
constexpr char kDefaultFace[] = "宋体";

// Vertical pixels per logical inch of the screen, for the point and pixel conversions below.
std::int32_t PixelsPerInch() { return platform::GetScreenDeviceCaps(platform::kLogPixelsY); }

void SetFace(platform::LogFont* font, std::string_view face) {
  // Only the part before the first NUL counts.
  face = face.substr(0, face.find('\0'));
  if (face.empty() || face.size() > 31) face = kDefaultFace;
  font->SetFaceName(face);
}

// Turns a pixel height of either sign into points, with 0 staying 0: -16 at 96 pixels per inch
// gives 16 × 72 / 96 = 12.
std::int32_t Points(const platform::LogFont& font) {
  if (font.height == 0) return 0;
  std::int32_t pixels = font.height < 0 ? -font.height : font.height;
  return platform::MulDiv(pixels, 72, PixelsPerInch());
}

}  // namespace

// Reads the block back as the LogFont of the handle FontFromBlock makes from it, then drops that
// handle unless it is the shared default GUI font.
platform::LogFont FontOfBlock(std::span<const std::uint8_t> block) {
  platform::LogFont font;
  platform::HFont handle = FontFromBlock(block);
  platform::GetFontInfo(handle, &font);
  if (!platform::IsDefaultGuiFont(handle)) platform::DeleteFont(handle);
  return font;
}

// Numbers come back as unsigned 32-bit values in the 64-bit result. Sub 6 returns a new runtime
// text, and kWholeFont one runtime allocation holding a FontValue followed by a copy of the face,
// which face_name points into. Unknown subs give 0.
std::uint64_t ReadFontPart(const platform::LogFont& font, std::int32_t sub) {
  const std::string face = font.FaceName();
  switch (sub) {
    case 0:
      return static_cast<std::uint32_t>(font.escapement);
    case 1:
      return font.weight >= static_cast<std::int32_t>(platform::kFwBold) ? 1 : 0;
    case 2:
      return font.italic != 0;
    case 3:
      return font.underline != 0;
    case 4:
      return font.strike_out != 0;
    case 5:
      return static_cast<std::uint32_t>(Points(font));
    case 6:
      return reinterpret_cast<std::uintptr_t>(runtime::NewText(face));
    case kWholeFont: {
      auto* block = static_cast<char*>(runtime::Allocate(sizeof(FontValue) + face.size() + 1));
      auto* value = new (block) FontValue;
      value->angle = font.escapement;
      value->bold = static_cast<std::int32_t>(ReadFontPart(font, 1));
      value->italic = font.italic != 0;
      value->underline = font.underline != 0;
      value->strike_out = font.strike_out != 0;
      value->size = Points(font);
      char* text = block + sizeof(FontValue);
      std::memcpy(text, face.c_str(), face.size() + 1);
      value->face_name = text;
      return reinterpret_cast<std::uintptr_t>(block);
    }
    default:
      return 0;
  }
}

void WriteFontPart(platform::LogFont* font, std::int32_t sub, std::uint64_t value) {
  auto number = static_cast<std::int32_t>(value);
  switch (sub) {
    case 0: {
      // Reduced into 0 to 3599 and written to both escapement and orientation: -900 % 3600 is
      // -900, plus 3600 gives 2700.
      std::int32_t angle = number % 3600;
      if (angle < 0) angle += 3600;
      font->escapement = angle;
      font->orientation = angle;
      break;
    }
    case 1:
      font->weight = number != 0 ? static_cast<std::int32_t>(platform::kFwBold) : 0;
      break;
    case 2:
      font->italic = number != 0;
      break;
    case 3:
      font->underline = number != 0;
      break;
    case 4:
      font->strike_out = number != 0;
      break;
    case 5:
      // Points become a negative pixel height: 12 points at 96 pixels per inch give -16.
      font->height = -platform::MulDiv(number, PixelsPerInch(), 72);
      break;
    case 6:
      SetFace(font, runtime::TextView(reinterpret_cast<const char*>(value)));
      break;
    case kWholeFont: {
      const auto* whole = reinterpret_cast<const FontValue*>(value);
      // A null whole value changes nothing. Otherwise each part goes through the single-part
      // cases, the face last.
      if (whole == nullptr) return;
      WriteFontPart(font, 0, static_cast<std::uint32_t>(whole->angle));
      WriteFontPart(font, 1, static_cast<std::uint32_t>(whole->bold));
      WriteFontPart(font, 2, static_cast<std::uint32_t>(whole->italic));
      WriteFontPart(font, 3, static_cast<std::uint32_t>(whole->underline));
      WriteFontPart(font, 4, static_cast<std::uint32_t>(whole->strike_out));
      WriteFontPart(font, 5, static_cast<std::uint32_t>(whole->size));
      WriteFontPart(font, 6, reinterpret_cast<std::uintptr_t>(whole->face_name));
      break;
    }
    default:
      break;
  }
}

}  // namespace quillan::ui
