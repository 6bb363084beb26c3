/*
 * Computes CRC-32 on the table-driven path and picks, once per process, the fastest path the
 * processor supports. Each path works on the inverted register, and crc32_paths::Update does the
 * inversion at entry and exit.
 */
#include "algorithms/crc32.h"

#include "algorithms/crc32_paths.h"
#include "algorithms/crc32_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/cpu_features.h"

namespace quillan {

namespace crc32_internal {

std::uint32_t RegisterPortable(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
  const auto& t = kCrc32Tables;
  for (; size >= 8; data += 8, size -= 8) {
    // Each step XORs the register into the first four bytes, read little-endian. The first byte,
    // farthest from the step's end, looks up t[7] and the last byte looks up t[0].
    const std::uint32_t low = LoadLe32(data) ^ reg;
    const std::uint32_t high = LoadLe32(data + 4);
    reg = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
          t[4][low >> 24] ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^
          t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  // The leftover 0 to 7 bytes go through t[0] one at a time; a size of 0 returns reg unchanged.
  for (; size > 0; ++data, --size) reg = (reg >> 8) ^ t[0][(reg ^ *data) & 0xFF];
  return reg;
}

}  // namespace crc32_internal

namespace crc32_paths {

bool Available(Path path) {
  switch (path) {
    case Path::kPortable:
      return true;
    case Path::kPclmul:
      return CpuHasPclmul();
    case Path::kAvx512Vpclmul:
      return CpuHasPclmul() && CpuHasAvx512Vpclmul();
  }
  return false;
}

std::uint32_t Update(Path path, std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  switch (path) {
    case Path::kPortable:
      return ~crc32_internal::RegisterPortable(~crc, data, size);
    case Path::kPclmul:
      return ~crc32_internal::RegisterPclmul(~crc, data, size);
    case Path::kAvx512Vpclmul:
      return ~crc32_internal::RegisterAvx512Vpclmul(~crc, data, size);
  }
  return crc;
}

}  // namespace crc32_paths

std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  using crc32_paths::Path;
  // A function-local static, so the processor probe runs only on the first call.
  static const Path fastest = [] {
    for (const Path path : {Path::kAvx512Vpclmul, Path::kPclmul}) {
      if (crc32_paths::Available(path)) return path;
    }
    return Path::kPortable;
  }();
  // An empty input returns crc unchanged without reading data.
  if (size == 0) return crc;
  return crc32_paths::Update(fastest, crc, data, size);
}

}  // namespace quillan
