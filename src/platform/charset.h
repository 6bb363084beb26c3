// Conversion of texts between the UTF-8 of the Linux side (terminal, desktop, clipboard) and
// the GBK (code page 936) bytes that the tool works in. One module for every boundary.
#ifndef QUILLAN_PLATFORM_CHARSET_H_
#define QUILLAN_PLATFORM_CHARSET_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillan::platform {

// GBK bytes of a UTF-8 text, or nothing when the text is not valid UTF-8 or holds a
// character that GBK cannot represent.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

struct GbkDecoding {
  std::string utf8;
  // False when some byte did not start a valid GBK character; each such byte became one
  // U+FFFD and decoding went on at the next byte.
  bool valid = true;
};

GbkDecoding GbkToUtf8(std::string_view gbk);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CHARSET_H_
