// Conversion of texts between the UTF-8 of the Linux side (terminal, desktop, clipboard) and
// the GBK (code page 936) bytes that the tool works in. One module for every boundary.
#ifndef QUILLAN_PLATFORM_CHARSET_H_
#define QUILLAN_PLATFORM_CHARSET_H_

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillan::platform {

// Thrown by the conversions when the system's iconv cannot convert between UTF-8 and CP936
// (a C library without its code page modules, say).
class CharsetUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// GBK bytes of a UTF-8 text, or nothing when the text is not valid UTF-8 or holds a
// character that GBK cannot represent.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// The same into out, which must have room for utf8.size() bytes (a GBK text is never longer
// than its UTF-8); returns the GBK length. The conversion keeps no copy of the text but the
// one in out, and wipes the buffers it works in, so that it can carry a password.
std::optional<std::size_t> Utf8ToGbkInto(std::string_view utf8, std::span<char> out);

struct GbkDecoding {
  std::string utf8;
  // False when some byte did not start a valid GBK character; each such byte became one
  // U+FFFD and decoding went on at the next byte.
  bool valid = true;
};

GbkDecoding GbkToUtf8(std::string_view gbk);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CHARSET_H_
