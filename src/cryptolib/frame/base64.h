// The Base64 codec of the ciphertext texts: RFC 4648 alphabet on encode, a lenient decoder
// that never fails.
#ifndef QUILLAN_CRYPTOLIB_FRAME_BASE64_H_
#define QUILLAN_CRYPTOLIB_FRAME_BASE64_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillan {

// ((n + 2) / 3) * 4 characters, with "=" padding; no line breaks.
std::string Base64Encode(const std::uint8_t* data, std::size_t n);
inline std::string Base64Encode(std::string_view bytes) {
  return Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Decodes whole groups of four characters; up to three trailing characters are ignored.
// A character outside the alphabet keeps the value its position had in the previous group
// (0 in the first group). "=" marks padding but does not end decoding.
std::string Base64Decode(std::string_view text);

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_BASE64_H_
