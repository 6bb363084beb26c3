#include "cryptolib/frame/secure_wipe.h"

#include <cstring>

namespace quillan {

void SecureFill(void* data, std::uint8_t value, std::size_t n) {
  if (n == 0) return;
  std::memset(data, value, n);
  // The barrier tells the compiler that the filled memory is read afterwards, so the
  // memset of a buffer that is about to be released is not optimised away.
  __asm__ __volatile__("" : : "r"(data) : "memory");
}

}  // namespace quillan
