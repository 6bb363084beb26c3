// IDEA in sixteen 16-bit AVX2 lanes, for the processors that have AVX2 (chosen at run time).
#include <cstddef>
#include <cstdint>

#include "algorithms/idea_paths.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Everything below is compiled for these instructions and runs only where the processor
// has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "algorithms/idea_lanes.h"

namespace quillan::idea_internal {

namespace {

// The adapter IdeaLanes expects. Each V holds 256 bits, so kLanes is 16 and one Step<1> transforms
// 16 blocks.
struct Avx2Ops {
  using V = __m256i;
  static V Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(std::uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Set1(std::uint16_t x) { return _mm256_set1_epi16(static_cast<short>(x)); }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
  // The unsigned high half of each 16x16 product. Together with MulLo it gives the full 32-bit
  // product that IdeaLanes::Mul reduces.
  static V MulHi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  // The saturating difference is zero exactly when lo <= hi. CmpEq against Zero turns that into an
  // all-ones mask.
  static V SubsU(V a, V b) { return _mm256_subs_epu16(a, b); }
  static V CmpEq(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
  static V SwapBytes(V a) {
    // The byte shuffle works within each 128-bit half, so the pattern is repeated for both.
    // Swapping each lane's two bytes turns big-endian block words into native lane values.
    const V order = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0,
                                     3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    return _mm256_shuffle_epi8(a, order);
  }
  // AVX2 unpacks interleave each 128-bit half separately. That is why Transpose treats each half
  // as its own set of blocks.
  static V UnpackLo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
  static V UnpackHi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
  static V UnpackLo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
  static V UnpackHi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
  static V UnpackLo64(V a, V b) { return _mm256_unpacklo_epi64(a, b); }
  static V UnpackHi64(V a, V b) { return _mm256_unpackhi_epi64(a, b); }
};

}  // namespace

// The lane key tables are built for this call only, and the IdeaLanes destructor wipes them when
// it returns.
void RunAvx2(const std::uint16_t* keys, const std::uint8_t* in, std::uint8_t* out,
             std::size_t count) {
  IdeaLanes<Avx2Ops>(keys).Run(in, out, count);
}

}  // namespace quillan::idea_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
