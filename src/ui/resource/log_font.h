// The font of a component as its data stores it: the 60 bytes of a Windows LOGFONTA.
// Shared by every component type that has a font; an empty font block means the default
// GUI font and is not a LogFont.
#ifndef QUILLAN_UI_RESOURCE_LOG_FONT_H_
#define QUILLAN_UI_RESOURCE_LOG_FONT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::ui {

inline constexpr std::size_t kLogFontSize = 60;

struct LogFont {
  std::int32_t height = 0;  // negative: character height in pixels
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 400 normal, 700 bold
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t charset = 0;  // 134 = GB2312
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  // GBK bytes, zero-terminated unless all 32 are used; bytes after the terminator are kept
  // as stored.
  std::array<std::uint8_t, 32> face_name{};

  // The face name up to its terminator.
  std::string FaceName() const;
  // Sets the face name, cut to 31 bytes so that a terminator always follows, and clears
  // the rest of the array.
  void SetFaceName(std::string_view name);

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// A font block of exactly kLogFontSize bytes; nothing for any other length.
std::optional<LogFont> ReadLogFont(std::span<const std::uint8_t> block);
std::vector<std::uint8_t> WriteLogFont(const LogFont& font);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_LOG_FONT_H_
