// CRC-32 by folding with carry-less multiplication on 128-bit registers: four registers of
// the message in flight, each carried 512 bits ahead onto the next part of it, then folded
// into one; the last 16 bytes of the fold and the tail go through the tables. Folding keeps
// the value modulo P, so the tables' result is the message's. For the processors that have
// PCLMULQDQ (chosen at run time).
#include <cstddef>
#include <cstdint>

#include "algorithms/crc32_paths.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("pclmul,sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("pclmul,sse4.1")
#endif

namespace quillan::crc32_internal {

namespace {

inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The fold constants for a distance of kBits bits, low lane for the low 64 bits, found by the
// compiler.
template <std::size_t kBits>
inline __m128i Constants() {
  constexpr std::uint64_t kLow = FoldConstant(kBits + 32);
  constexpr std::uint64_t kHigh = FoldConstant(kBits - 32);
  return _mm_set_epi64x(static_cast<long long>(kHigh), static_cast<long long>(kLow));
}

// x carried the constants' distance ahead, plus next.
inline __m128i Fold(__m128i x, __m128i constants, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(x, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(x, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

}  // namespace

std::uint32_t RegisterPclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
  if (size < 64) return RegisterPortable(reg, data, size);
  // The register joins the first four message bytes; the tables then start from zero.
  __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(reg)));
  __m128i x1 = Load(data + 16);
  __m128i x2 = Load(data + 32);
  __m128i x3 = Load(data + 48);
  data += 64;
  size -= 64;
  const __m128i by_four = Constants<512>();
  for (; size >= 64; data += 64, size -= 64) {
    x0 = Fold(x0, by_four, Load(data));
    x1 = Fold(x1, by_four, Load(data + 16));
    x2 = Fold(x2, by_four, Load(data + 32));
    x3 = Fold(x3, by_four, Load(data + 48));
  }
  const __m128i by_one = Constants<128>();
  __m128i x = Fold(Fold(Fold(x0, by_one, x1), by_one, x2), by_one, x3);
  for (; size >= 16; data += 16, size -= 16) x = Fold(x, by_one, Load(data));
  alignas(16) std::uint8_t folded[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), x);
  return RegisterPortable(RegisterPortable(0, folded, 16), data, size);
}

}  // namespace quillan::crc32_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace quillan::crc32_internal {

std::uint32_t RegisterPclmul(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
  return RegisterPortable(reg, data, size);
}

}  // namespace quillan::crc32_internal

#endif
