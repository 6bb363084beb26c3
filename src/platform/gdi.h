// Drawing objects of the window layer that components hand to windows: fonts, cursors and
// colours, with the screen's resolution. Windows only keep them; back ends show them.
#ifndef QUILLAN_PLATFORM_GDI_H_
#define QUILLAN_PLATFORM_GDI_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace quillan::platform {

// A colour 0x00BBGGRR.
using ColorRef = std::uint32_t;
// "No colour of its own": back ends use the desktop's colour for that part.
inline constexpr ColorRef kDefaultColor = 0xFF000000;
inline constexpr ColorRef RgbColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) |
         (static_cast<ColorRef>(b) << 16);
}

// A font description (Win32 LOGFONTA). The face name is GBK bytes, zero-terminated.
struct LogFont {
  std::int32_t height = 0;  // negative: the character height in pixels; 0: the default size
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 400 normal, 700 bold, 0 default
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = 0;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  // GBK bytes, zero-terminated unless all 32 are used; bytes after the terminator are kept
  // as stored.
  std::array<char, 32> face_name{};

  // The face name up to its terminator.
  std::string FaceName() const;
  // Sets the face name, cut to 31 bytes so that a terminator always follows, and clears
  // the rest of the array.
  void SetFaceName(std::string_view name);

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

inline constexpr std::uint32_t kFwNormal = 400;
inline constexpr std::uint32_t kFwBold = 700;
inline constexpr std::uint8_t kGb2312CharSet = 134;

// A font handle. Fonts are never reused within a process, like window handles.
enum class HFont : std::uint32_t {};
inline constexpr HFont kNullFont{};

// The stock font that windows use when given none: the desktop's default interface font. Its
// description reads as 9-point "宋体", the default of the system the tool comes from.
HFont DefaultGuiFont();
HFont CreateFontIndirect(const LogFont& font);
// The font's description; false for an unknown handle.
bool GetFontInfo(HFont font, LogFont* font_info);
// Whether the handle is the stock default font (back ends show the desktop's font for it).
bool IsDefaultGuiFont(HFont font);
// Deletes a font made with CreateFontIndirect (the stock font stays).
bool DeleteFont(HFont font);

// Cursors are the predefined shapes, named by their Win32 ids.
enum class HCursor : std::uint32_t {};
inline constexpr HCursor kNullCursor{};
inline constexpr int kIdcIBeam = 0x7F01;
inline constexpr int kIdcWait = 0x7F02;
inline constexpr int kIdcCross = 0x7F03;
inline constexpr int kIdcUpArrow = 0x7F04;
inline constexpr int kIdcSizeNwse = 0x7F82;
inline constexpr int kIdcSizeNesw = 0x7F83;
inline constexpr int kIdcSizeWe = 0x7F84;
inline constexpr int kIdcSizeNs = 0x7F85;
inline constexpr int kIdcSizeAll = 0x7F86;
inline constexpr int kIdcNo = 0x7F88;
inline constexpr int kIdcHand = 0x7F89;
inline constexpr int kIdcAppStarting = 0x7F8A;
inline constexpr int kIdcHelp = 0x7F8B;
// kNullCursor for an id that is not a predefined cursor.
HCursor LoadCursor(int predefined_id);
inline int CursorId(HCursor cursor) { return static_cast<int>(cursor); }
// The mouse pointer's position on the screen, from the back end.
bool GetCursorPos(Point* point);
bool SetCursorPos(int x, int y);

// GetDeviceCaps indexes for the screen.
inline constexpr int kLogPixelsX = 88;
inline constexpr int kLogPixelsY = 90;
int GetScreenDeviceCaps(int index);

// number * numerator / denominator, rounded half away from zero, as Win32 MulDiv; -1 when
// the denominator is 0 or the result does not fit.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// Plays the desktop's warning sound (the user's attempt was refused).
void MessageBeep();

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_GDI_H_
