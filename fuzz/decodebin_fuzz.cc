// Any text decrypts to some bytes with any algorithm number and key; the first two input
// bytes choose the algorithm and the key length.
#include <cstdint>
#include <string_view>

#include "cryptolib/crypto_api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int algorithm = static_cast<int>(data[0] % 23) - 1;  // -1 .. 21, bad numbers too
  const std::size_t key_length = data[1] % 24 < size - 2 ? data[1] % 24 : size - 2;
  const std::string_view key(reinterpret_cast<const char*>(data + 2), key_length);
  const std::string_view text(reinterpret_cast<const char*>(data + 2 + key_length),
                              size - 2 - key_length);
  quillan::cryptolib::DecodeBin(text, key, algorithm);
  return 0;
}
