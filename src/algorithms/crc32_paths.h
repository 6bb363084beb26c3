// The ways CRC-32 runs: eight tables that take eight bytes a step, and folding by carry-less
// multiplication (Intel's "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ
// Instruction") on 128-bit registers or on 512-bit ones, which finish through the tables.
// Crc32Update picks the fastest path the processor has; the tests and the benchmark name each
// path to hold it to zlib.
#ifndef QUILLAN_ALGORITHMS_CRC32_PATHS_H_
#define QUILLAN_ALGORITHMS_CRC32_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

namespace crc32_paths {

enum class Path { kPortable, kPclmul, kAvx512Vpclmul };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kPclmul, Path::kAvx512Vpclmul};

// Whether this processor runs path.
bool Available(Path path);

// Crc32Update on path, which must be available.
std::uint32_t Update(Path path, std::uint32_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace crc32_paths

namespace crc32_internal {

// Each takes and returns the register itself (the CRC inverted), so that a path can hand its
// unfinished work to another without the inversions in between.

// Eight bytes a step through the tables (crc32_tables.h), any size.
std::uint32_t RegisterPortable(std::uint32_t reg, const std::uint8_t* data, std::size_t size);
// For processors with CpuHasPclmul(); any size.
std::uint32_t RegisterPclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t size);
// For processors with CpuHasAvx512Vpclmul() (which implies CpuHasPclmul()); any size.
std::uint32_t RegisterAvx512Vpclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t size);

// The fold constant for a distance of bits bits: x^(bits + 32) mod P for the low 64 bits of
// a 128-bit lane and x^(bits - 32) mod P for the high ones, each bit-reflected and shifted
// left by one, as a carry-less product of reflected operands comes out one place low.
constexpr std::uint64_t FoldConstant(std::size_t power) {
  // x^power mod P with P = x^32 + 0x04C11DB7 (0xEDB88320 reflected), one step a power.
  std::uint64_t remainder = 1;
  for (std::size_t i = 0; i < power; ++i) {
    remainder <<= 1;
    if ((remainder >> 32) != 0) remainder ^= 0x104C11DB7u;
  }
  std::uint64_t reflected = 0;
  for (int bit = 0; bit < 32; ++bit) reflected |= ((remainder >> bit) & 1) << (31 - bit);
  return reflected << 1;
}

}  // namespace crc32_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_CRC32_PATHS_H_
