// CRC-32 by folding with carry-less multiplication on 512-bit registers: four registers (256
// bytes) of the message in flight, each carried 2048 bits ahead, then folded into one and its
// four 128-bit lanes into one; what is left folds on 128-bit registers and finishes through
// the tables, as on the PCLMULQDQ path. For the processors that have AVX-512 and VPCLMULQDQ
// (chosen at run time).
#include <cstddef>
#include <cstdint>

#include "algorithms/crc32_paths.h"

#if defined(__x86_64__) || defined(__i386__)
// GCC 12's AVX-512 intrinsics start the unmasked forms from a deliberately undefined vector,
// which its own uninitialised-use warnings then report in every caller.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,vpclmulqdq,pclmul,sse4.1")
#endif

namespace quillan::crc32_internal {

namespace {

inline __m512i Load512(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
inline __m128i Load128(const std::uint8_t* p) {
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

// Each 128-bit lane of z carried the constants' distance ahead, plus next.
inline __m512i Fold(__m512i z, __m512i constants, __m512i next) {
  const __m512i low = _mm512_clmulepi64_epi128(z, constants, 0x00);
  const __m512i high = _mm512_clmulepi64_epi128(z, constants, 0x11);
  return _mm512_ternarylogic_epi64(low, high, next, 0x96);  // three-way exclusive or
}

inline __m128i Fold(__m128i x, __m128i constants, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(x, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(x, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

}  // namespace

std::uint32_t RegisterAvx512Vpclmul(std::uint32_t reg, const std::uint8_t* data,
                                    std::size_t size) {
  if (size < 256) return RegisterPclmul(reg, data, size);
  // The register joins the first four message bytes; the tables then start from zero.
  const __m512i start =
      _mm512_inserti32x4(_mm512_setzero_si512(), _mm_cvtsi32_si128(static_cast<int>(reg)), 0);
  __m512i z0 = _mm512_xor_si512(Load512(data), start);
  __m512i z1 = Load512(data + 64);
  __m512i z2 = Load512(data + 128);
  __m512i z3 = Load512(data + 192);
  data += 256;
  size -= 256;
  const __m512i by_four = _mm512_broadcast_i32x4(Constants<2048>());
  for (; size >= 256; data += 256, size -= 256) {
    z0 = Fold(z0, by_four, Load512(data));
    z1 = Fold(z1, by_four, Load512(data + 64));
    z2 = Fold(z2, by_four, Load512(data + 128));
    z3 = Fold(z3, by_four, Load512(data + 192));
  }
  const __m512i by_one = _mm512_broadcast_i32x4(Constants<512>());
  __m512i z = Fold(Fold(Fold(z0, by_one, z1), by_one, z2), by_one, z3);
  for (; size >= 64; data += 64, size -= 64) z = Fold(z, by_one, Load512(data));
  const __m128i lane = Constants<128>();
  __m128i x = Fold(_mm512_extracti32x4_epi32(z, 0), lane, _mm512_extracti32x4_epi32(z, 1));
  x = Fold(x, lane, _mm512_extracti32x4_epi32(z, 2));
  x = Fold(x, lane, _mm512_extracti32x4_epi32(z, 3));
  for (; size >= 16; data += 16, size -= 16) x = Fold(x, lane, Load128(data));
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

std::uint32_t RegisterAvx512Vpclmul(std::uint32_t reg, const std::uint8_t* data,
                                    std::size_t size) {
  return RegisterPortable(reg, data, size);
}

}  // namespace quillan::crc32_internal

#endif
