// Twofish in the sixteen 32-bit lanes of AVX-512 vectors with g's key-dependent S-box lookups
// as gathers from the four 256-word tables. For the processors that have AVX-512F and BW but
// not the byte permutes of twofish_vbmi.cc (chosen at run time).
#include <cstddef>
#include <cstdint>

#include "algorithms/twofish_paths.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Everything below is compiled for these instructions and runs only where the processor
// has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif

#include "algorithms/twofish_lanes.h"

namespace quillan::twofish_internal {

namespace {

// (GCC 12's header builds the all-lanes shifts and gathers on an undefined vector that
// -Wmaybe-uninitialized reports; the zero-masked forms with every lane selected are the same
// instructions.)
inline V Lookup(const std::uint32_t* table, V index) {
  return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, index, table, 4);
}

inline V HighByte(V x) { return _mm512_maskz_srli_epi32(0xFFFF, x, 24); }

class GatheredSboxes {
 public:
  explicit GatheredSboxes(const std::uint32_t (*sbox)[256]) : s_(sbox) {}

  V G0(V x) const {
    return _mm512_ternarylogic_epi32(
        _mm512_xor_si512(Lookup(s_[0], LowByte(x)), Lookup(s_[1], Byte1(x))),
        Lookup(s_[2], Byte2(x)), Lookup(s_[3], HighByte(x)), 0x96);
  }

  V G1(V x) const {
    return _mm512_ternarylogic_epi32(
        _mm512_xor_si512(Lookup(s_[0], HighByte(x)), Lookup(s_[1], LowByte(x))),
        Lookup(s_[2], Byte1(x)), Lookup(s_[3], Byte2(x)), 0x96);
  }

 private:
  static V LowByte(V x) { return _mm512_and_si512(x, _mm512_set1_epi32(0xFF)); }
  // Byte shuffles work within 128-bit lanes, so each word's source byte is named by its
  // offset in the lane.
  V Byte1(V x) const { return _mm512_shuffle_epi8(x, byte1_); }
  V Byte2(V x) const { return _mm512_shuffle_epi8(x, byte2_); }

  const std::uint32_t (*s_)[256];
  const V byte1_ = _mm512_set4_epi32(0x8080800D, 0x80808009, 0x80808005, 0x80808001);
  const V byte2_ = _mm512_set4_epi32(0x8080800E, 0x8080800A, 0x80808006, 0x80808002);
};

}  // namespace

void RunAvx512(const KeyTables& key, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
               std::size_t count) {
  RunLanes(key.subkeys, GatheredSboxes(key.sbox), encrypt, in, out, count);
}

}  // namespace quillan::twofish_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
