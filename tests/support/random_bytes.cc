/*
 * Fills a byte vector from the caller's mt19937, keeping each draw's low eight bits.
 */
#include "support/random_bytes.h"

#include <cstdint>

namespace quillan::testing {

Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

}  // namespace quillan::testing
