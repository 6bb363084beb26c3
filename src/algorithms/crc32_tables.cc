/*
 * Builds the eight CRC-32 lookup tables at compile time: table 0 by bitwise division of each byte
 * value, and each later table from the one before it.
 */
#include "algorithms/crc32_tables.h"

#include <cstddef>

namespace quillan::crc32_internal {

namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables tables{};
  for (std::uint32_t b = 0; b < 256; ++b) {
    std::uint32_t reg = b;
    for (int bit = 0; bit < 8; ++bit) reg = (reg >> 1) ^ ((reg & 1) != 0 ? 0xEDB88320u : 0);
    tables[0][b] = reg;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t b = 0; b < 256; ++b) {
      const std::uint32_t previous = tables[k - 1][b];
      // Feeds one more zero byte: shift out the low byte and fold it back in through table 0.
      tables[k][b] = (previous >> 8) ^ tables[0][previous & 0xFF];
    }
  }
  return tables;
}

}  // namespace

// Computed by the compiler from the reflected polynomial.
constexpr Tables kCrc32Tables = MakeTables();

}  // namespace quillan::crc32_internal
