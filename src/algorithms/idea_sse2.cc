// IDEA in eight 16-bit SSE2 lanes: the baseline of every x86-64 processor.
#include <cstddef>
#include <cstdint>

#include "algorithms/idea_paths.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

// Everything below is compiled for these instructions and runs only where the processor
// has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif

#include "algorithms/idea_lanes.h"

namespace quillan::idea_internal {

namespace {

// The lane operations that IdeaLanes is built on here: each member is one SSE2 intrinsic
// (SwapBytes is three) acting on eight 16-bit lanes of a 128-bit register.
struct Sse2Ops {
  using V = __m128i;
  // Load and Store are unaligned, so the byte pointers need no 16-byte alignment.
  static V Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(std::uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V Set1(std::uint16_t x) { return _mm_set1_epi16(static_cast<short>(x)); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Add(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
  // This is the unsigned high half of each 16 x 16 product; together with MulLo it gives the full
  // 32-bit product of every lane.
  static V MulHi(V a, V b) { return _mm_mulhi_epu16(a, b); }
  // Subtraction saturates at zero per unsigned lane instead of wrapping, so 3 - 5 gives 0.
  static V SubsU(V a, V b) { return _mm_subs_epu16(a, b); }
  static V CmpEq(V a, V b) { return _mm_cmpeq_epi16(a, b); }
  // Swaps the two bytes of every 16-bit lane, since each shift drops the other byte: 0x1234
  // becomes 0x3400 | 0x0012 = 0x3412.
  static V SwapBytes(V a) { return _mm_or_si128(_mm_slli_epi16(a, 8), _mm_srli_epi16(a, 8)); }
  static V UnpackLo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
  static V UnpackHi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
  static V UnpackLo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
  static V UnpackHi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
  static V UnpackLo64(V a, V b) { return _mm_unpacklo_epi64(a, b); }
  static V UnpackHi64(V a, V b) { return _mm_unpackhi_epi64(a, b); }
};

}  // namespace

// Builds the lane engine from keys on every call and passes in, out and count through to it
// unchanged.
void RunSse2(const std::uint16_t* keys, const std::uint8_t* in, std::uint8_t* out,
             std::size_t count) {
  IdeaLanes<Sse2Ops>(keys).Run(in, out, count);
}

}  // namespace quillan::idea_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
