// Twofish in the sixteen 32-bit lanes of AVX-512 vectors with g computed in registers: the
// key's four byte S-boxes as 128-byte permutes (two per S-box, the index's top bit choosing),
// the MDS matrix as GF(2^8) multiplications by its two constants (affine byte transforms) and
// byte shuffles that gather each output byte's four terms. No lookup goes to memory by
// address. For the processors that have AVX-512F, BW, VBMI and GFNI (chosen at run time).
#include <cstddef>
#include <cstdint>

#include "algorithms/twofish_paths.h"
#include "cryptolib/frame/secure_wipe.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Everything below is compiled for these instructions and runs only where the processor
// has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi,gfni"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi,gfni")
#endif

#include "algorithms/twofish_lanes.h"

namespace quillan::twofish_internal {

namespace {

// Byte shuffle within each word: output byte i takes byte from[i] of the same word (-1: zero).
// Shuffles work within 128-bit lanes, so the sources are named by their offsets in the lane.
V WordShuffle(int from0, int from1, int from2, int from3) {
  const int from[4] = {from0, from1, from2, from3};
  std::uint32_t words[4];
  for (int w = 0; w < 4; ++w) {
    words[w] = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t source = from[i] < 0 ? 0x80 : static_cast<std::uint32_t>(4 * w + from[i]);
      words[w] |= source << (8 * i);
    }
  }
  return _mm512_set4_epi32(static_cast<int>(words[3]), static_cast<int>(words[2]),
                           static_cast<int>(words[1]), static_cast<int>(words[0]));
}

// Multiplication by 0x5b and by 0xef modulo x^8+x^6+x^5+x^3+1 as bit matrices (row i, the
// input bits of output bit i, in byte 7 - i).
constexpr long long kTimes5b = 0x050b162953a24182;
constexpr long long kTimesEf = 0x070f1f3972e3c183;

class PermutedSboxes {
 public:
  // bytes[j]: S-box j of the key (h's byte j before the MDS matrix), 256 entries.
  explicit PermutedSboxes(const std::uint8_t (*bytes)[256]) {
    for (int j = 0; j < 4; ++j) {
      for (int q = 0; q < 4; ++q) table_[j][q] = _mm512_loadu_si512(bytes[j] + 64 * q);
    }
  }

  ~PermutedSboxes() { SecureFill(table_, 0, sizeof(table_)); }
  PermutedSboxes(const PermutedSboxes&) = delete;
  PermutedSboxes& operator=(const PermutedSboxes&) = delete;

  V G0(V x) const { return Mds(Substitute(x)); }
  V G1(V x) const { return Mds(Substitute(_mm512_maskz_rol_epi32(0xFFFF, x, 8))); }

 private:
  // Byte j of every word through S-box j: per byte position two permutes, one for the indices
  // below 128 and one for those above, each writing only its own bytes.
  V Substitute(V x) const {
    const __mmask64 high = _mm512_movepi8_mask(x);
    V y = x;
    for (int j = 0; j < 4; ++j) {
      const __mmask64 position = 0x1111111111111111ULL << j;
      y = _mm512_mask2_permutex2var_epi8(table_[j][0], y, _kandn_mask64(high, position),
                                         table_[j][1]);
      y = _mm512_mask2_permutex2var_epi8(table_[j][2], y, _kand_mask64(high, position),
                                         table_[j][3]);
    }
    return y;
  }

  // Output byte i = sum over j of MDS[i][j] * y_j, the matrix being
  //   01 ef 5b 5b
  //   5b ef ef 01
  //   ef 5b 01 ef
  //   ef 01 ef 5b.
  V Mds(V y) const {
    const V times_5b = _mm512_gf2p8affine_epi64_epi8(y, _mm512_set1_epi64(kTimes5b), 0);
    const V times_ef = _mm512_gf2p8affine_epi64_epi8(y, _mm512_set1_epi64(kTimesEf), 0);
    const V ones = _mm512_shuffle_epi8(y, ones_);
    const V fives = _mm512_ternarylogic_epi32(ones, _mm512_shuffle_epi8(times_5b, fives_a_),
                                              _mm512_shuffle_epi8(times_5b, fives_b_), 0x96);
    return _mm512_ternarylogic_epi32(fives, _mm512_shuffle_epi8(times_ef, efs_a_),
                                     _mm512_shuffle_epi8(times_ef, efs_b_), 0x96);
  }

  V table_[4][4];
  const V ones_ = WordShuffle(0, 3, 2, 1);
  const V fives_a_ = WordShuffle(2, 0, 1, 3);
  const V fives_b_ = WordShuffle(3, -1, -1, -1);
  const V efs_a_ = WordShuffle(1, 1, 0, 0);
  const V efs_b_ = WordShuffle(-1, 2, 3, 2);
};

}  // namespace

void RunAvx512Vbmi(const KeyTables& key, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count) {
  const PermutedSboxes sboxes(key.sbox_bytes);
  RunLanes(key.subkeys, sboxes, encrypt, in, out, count);
}

}  // namespace quillan::twofish_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
