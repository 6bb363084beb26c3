// Conversion of texts between the terminal's UTF-8 and the GBK (code page 936) bytes that
// the tool works in.
#ifndef QUILLAN_CLI_CHARSET_H_
#define QUILLAN_CLI_CHARSET_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillan::cli {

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

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_CHARSET_H_
