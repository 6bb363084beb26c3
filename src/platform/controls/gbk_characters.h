// Character units of GBK text for the controls: where a double-byte character starts and ends,
// and comparisons that fold the case of ASCII letters only, so that a trail byte that happens
// to look like a letter is never changed or matched as one.
#ifndef QUILLAN_PLATFORM_CONTROLS_GBK_CHARACTERS_H_
#define QUILLAN_PLATFORM_CONTROLS_GBK_CHARACTERS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillan::platform::controls {

inline constexpr bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
inline constexpr bool IsGbkTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The length (1 or 2) of the character that starts at `position` (< text.size()). A lead byte
// without a trail byte after it stands alone.
std::size_t GbkCharLength(std::string_view text, std::size_t position);

// The start of the character that holds byte `position` (at most text.size()), found by
// walking the characters from `from`, a position known to start one.
std::size_t GbkCharStartAtOrBefore(std::string_view text, std::size_t from, std::size_t position);

// The length of the longest beginning of `text` that fits in `max_bytes` without splitting a
// character.
std::size_t GbkFittingPrefix(std::string_view text, std::size_t max_bytes);

// Changes the case of the ASCII letters that stand as characters of their own.
void ConvertAsciiCase(std::string& text, bool to_upper);

// Compares character by character, ASCII letters without regard to case, everything else by
// byte value: negative, zero or positive.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

}  // namespace quillan::platform::controls

#endif  // QUILLAN_PLATFORM_CONTROLS_GBK_CHARACTERS_H_
