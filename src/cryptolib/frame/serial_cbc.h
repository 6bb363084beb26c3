// CBC encryption for an algorithm that runs the serial mode on its own one-block transform
// instead of the frame's virtual call per block. The bytes are the frame's: a final partial
// block is finished in the output-feedback manner (CV := E(CV); out := in XOR CV).
#ifndef QUILLAN_CRYPTOLIB_FRAME_SERIAL_CBC_H_
#define QUILLAN_CRYPTOLIB_FRAME_SERIAL_CBC_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

// cv is the cipher's chaining value (kBlockBytes bytes, updated in place); encrypt(from, to)
// is the one-block transform, which the compiler inlines into the loop.
template <std::size_t kBlockBytes, typename Encrypt>
[[gnu::always_inline]] inline void SerialCbcEncrypt(std::uint8_t* cv, const std::uint8_t* in,
                                                    std::uint8_t* out, std::size_t size,
                                                    Encrypt&& encrypt) {
  static_assert(kBlockBytes % 8 == 0);
  constexpr std::size_t kWords = kBlockBytes / 8;
  std::uint8_t block[kBlockBytes];
  for (std::size_t n = size / kBlockBytes; n > 0; --n, in += kBlockBytes, out += kBlockBytes) {
    std::uint64_t a[kWords], b[kWords];
    std::memcpy(a, in, kBlockBytes);
    std::memcpy(b, cv, kBlockBytes);
    for (std::size_t i = 0; i < kWords; ++i) a[i] ^= b[i];
    std::memcpy(block, a, kBlockBytes);
    encrypt(block, cv);
    std::memcpy(out, cv, kBlockBytes);
  }
  if (size % kBlockBytes) {
    encrypt(cv, cv);
    for (std::size_t i = 0; i < size % kBlockBytes; ++i) out[i] = in[i] ^ cv[i];
  }
  SecureFillObject(block, 0);
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_SERIAL_CBC_H_
