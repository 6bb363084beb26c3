// The check that a key, modulus or signature text is a hexadecimal number.
#ifndef QUILLAN_CRYPTOLIB_HEX_TEXT_H_
#define QUILLAN_CRYPTOLIB_HEX_TEXT_H_

#include <string_view>

namespace quillan::cryptolib {

// Non-empty, and only 0-9, A-F and a-f.
inline bool IsHexText(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
  }
  return true;
}

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_HEX_TEXT_H_
