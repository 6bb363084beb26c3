// DES and triple DES in the sixteen 32-bit lanes of AVX-512 vectors: each lane holds one
// block's half, the initial and final permutations are the scalar code's bit-group exchanges
// on whole vectors, and the round function's eight S-box lookups are byte permutes over the
// combined S-box and permutation tables (each S-box's 64 words as four byte tables, two per
// 128-byte permute), so no lookup goes to memory by address. For the processors that have
// AVX-512F, BW and VBMI (chosen at run time).
#include <array>
#include <cstddef>
#include <cstdint>

#include "algorithms/des_paths.h"
#include "algorithms/des_tables.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Everything below is compiled for these instructions and runs only where the processor
// has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi")
#endif

namespace quillan::des_internal {

namespace {

using V = __m512i;

// GCC 12's header builds the all-lanes shifts and rotates on an undefined vector that
// -Wmaybe-uninitialized reports; the zero-masked forms with every lane selected are the same
// instructions.
template <int kBits>
inline V ShiftLeft(V x) {
  return _mm512_maskz_slli_epi32(0xFFFF, x, kBits);
}
template <int kBits>
inline V ShiftRight(V x) {
  return _mm512_maskz_srli_epi32(0xFFFF, x, kBits);
}
template <int kBits>
inline V Rotr(V x) {
  return _mm512_maskz_ror_epi32(0xFFFF, x, kBits);
}

inline V Broadcast(std::uint32_t w) { return _mm512_set1_epi32(static_cast<int>(w)); }

// The scalar code's SwapBits on every lane: exchanges the bits of b selected by mask with the
// bits of a selected by mask << shift.
template <int kShift>
inline void SwapBits(V& a, V& b, std::uint32_t mask) {
  // (A ^ B) & C.
  const V t = _mm512_ternarylogic_epi32(ShiftRight<kShift>(a), b, Broadcast(mask), 0x28);
  b = _mm512_xor_si512(b, t);
  a = _mm512_xor_si512(a, ShiftLeft<kShift>(t));
}

inline void InitialPermutation(V& l, V& r) {
  SwapBits<4>(l, r, 0x0F0F0F0F);
  SwapBits<16>(l, r, 0x0000FFFF);
  SwapBits<2>(r, l, 0x33333333);
  SwapBits<8>(r, l, 0x00FF00FF);
  SwapBits<1>(l, r, 0x55555555);
}

inline void FinalPermutation(V& l, V& r) {
  SwapBits<1>(l, r, 0x55555555);
  SwapBits<8>(r, l, 0x00FF00FF);
  SwapBits<2>(r, l, 0x33333333);
  SwapBits<16>(l, r, 0x0000FFFF);
  SwapBits<4>(l, r, 0x0F0F0F0F);
}

// Shuffles that copy byte n of every word into all four of its bytes (byte shuffles work
// within 128-bit lanes, so the source is named by its offset in the lane).
inline V SpreadByte(int n) {
  return _mm512_set4_epi32(0x0C0C0C0C + 0x01010101 * n, 0x08080808 + 0x01010101 * n,
                           0x04040404 + 0x01010101 * n, 0x01010101 * n);
}

struct Constants {
  V spread[4];  // SpreadByte(0..3)
  V bit6;       // bit 6 of every byte
  V odd_bytes;  // bit 6 of bytes 1 and 3 of every word: the second table of each pair
};

// One S-box's contribution to f, added into acc: its input is byte n of every word of x (the
// two high bits are ignored). With that byte in all four bytes of the word and bit 6 set in
// bytes 1 and 3, one permute over the S-box's byte 0 and byte 1 tables makes the word's low
// half, one over its byte 2 and byte 3 tables the high half.
inline V AddSbox(V acc, V x, int n, const std::array<DesSpBytePair, 2>& tables,
                 const Constants& c) {
  // B ? C : A - the spread byte with bit 6 taken from odd_bytes.
  const V index =
      _mm512_ternarylogic_epi32(_mm512_shuffle_epi8(x, c.spread[n]), c.bit6, c.odd_bytes, 0xB8);
  const V low =
      _mm512_maskz_permutex2var_epi8(0x3333333333333333, _mm512_loadu_si512(&tables[0][0]), index,
                                     _mm512_loadu_si512(&tables[0][64]));
  const V high =
      _mm512_maskz_permutex2var_epi8(0xCCCCCCCCCCCCCCCC, _mm512_loadu_si512(&tables[1][0]), index,
                                     _mm512_loadu_si512(&tables[1][64]));
  return _mm512_ternarylogic_epi32(acc, low, high, 0x96);
}

// l ^ f(r) with the round's two subkey words; the groups are placed as in the scalar code.
inline V XorF(V l, V r, std::uint32_t ka, std::uint32_t kb, const Constants& c) {
  const auto& sp = kDesSpBytePairs;
  const V a = _mm512_xor_si512(Rotr<3>(r), Broadcast(ka));
  const V b = _mm512_xor_si512(Rotr<7>(r), Broadcast(kb));
  V acc = AddSbox(l, a, 3, sp[0], c);
  acc = AddSbox(acc, a, 2, sp[2], c);
  acc = AddSbox(acc, a, 1, sp[4], c);
  acc = AddSbox(acc, a, 0, sp[6], c);
  acc = AddSbox(acc, b, 3, sp[7], c);
  acc = AddSbox(acc, b, 2, sp[1], c);
  acc = AddSbox(acc, b, 1, sp[3], c);
  return AddSbox(acc, b, 0, sp[5], c);
}

// Sixteen rounds on the permuted halves, leaving each pair exchanged as the scalar code does.
template <int kSets>
inline void Rounds(V (&l)[kSets], V (&r)[kSets], const std::uint32_t* k, bool decrypt,
                   const Constants& c) {
  for (int round = 0; round < 16; round += 2) {
    const int i = decrypt ? 30 - 2 * round : 2 * round;
    const int j = decrypt ? i - 2 : i + 2;
    for (int s = 0; s < kSets; ++s) l[s] = XorF(l[s], r[s], k[i], k[i + 1], c);
    for (int s = 0; s < kSets; ++s) r[s] = XorF(r[s], l[s], k[j], k[j + 1], c);
  }
  for (int s = 0; s < kSets; ++s) {
    const V t = l[s];
    l[s] = r[s];
    r[s] = t;
  }
}

// The two vectors of eight blocks each (big-endian words) become a vector of left halves and
// one of right halves; Join undoes it.
inline void Split(V p, V q, V& l, V& r) {
  const V swap = _mm512_set4_epi32(0x0C0D0E0F, 0x08090A0B, 0x04050607, 0x00010203);
  const V even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const V odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  p = _mm512_shuffle_epi8(p, swap);
  q = _mm512_shuffle_epi8(q, swap);
  l = _mm512_permutex2var_epi32(p, even, q);
  r = _mm512_permutex2var_epi32(p, odd, q);
}

inline void Join(V l, V r, V& p, V& q) {
  const V swap = _mm512_set4_epi32(0x0C0D0E0F, 0x08090A0B, 0x04050607, 0x00010203);
  const V low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const V high = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  p = _mm512_shuffle_epi8(_mm512_permutex2var_epi32(l, low, r), swap);
  q = _mm512_shuffle_epi8(_mm512_permutex2var_epi32(l, high, r), swap);
}

// kSets x 16 blocks at in; the lane masks (two per set) let the last step run short.
template <int kSets>
void Step(const std::uint32_t* const* keys, int passes, bool encrypt, const std::uint8_t* in,
          std::uint8_t* out, const __mmask16* masks, const Constants& c) {
  V l[kSets], r[kSets];
  for (int s = 0; s < kSets; ++s) {
    Split(_mm512_maskz_loadu_epi32(masks[2 * s], in + 128 * s),
          _mm512_maskz_loadu_epi32(masks[2 * s + 1], in + 128 * s + 64), l[s], r[s]);
    InitialPermutation(l[s], r[s]);
  }
  // Encryption runs the passes forwards, every second one decrypting (E, D, E); decryption
  // runs them backwards with the directions reversed.
  for (int n = 0; n < passes; ++n) {
    const int pass = encrypt ? n : passes - 1 - n;
    Rounds(l, r, keys[pass], (pass % 2 == 1) == encrypt, c);
  }
  for (int s = 0; s < kSets; ++s) {
    FinalPermutation(l[s], r[s]);
    V p, q;
    Join(l[s], r[s], p, q);
    _mm512_mask_storeu_epi32(out + 128 * s, masks[2 * s], p);
    _mm512_mask_storeu_epi32(out + 128 * s + 64, masks[2 * s + 1], q);
  }
}

}  // namespace

void RunAvx512(const std::uint32_t* const* keys, int passes, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  const Constants c{{SpreadByte(0), SpreadByte(1), SpreadByte(2), SpreadByte(3)},
                    Broadcast(0x40404040),
                    Broadcast(0x40004000)};
  static constexpr __mmask16 kAll[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (; count >= 32; count -= 32, in += 256, out += 256) {
    Step<2>(keys, passes, encrypt, in, out, kAll, c);
  }
  if (count >= 16) {
    Step<1>(keys, passes, encrypt, in, out, kAll, c);
    count -= 16;
    in += 128;
    out += 128;
  }
  if (count > 0) {
    // Loads and stores only the words of the blocks that are there: two per block.
    __mmask16 masks[2];
    for (int v = 0; v < 2; ++v) {
      const std::size_t blocks = count > 8u * v ? count - 8u * v : 0;
      masks[v] = blocks >= 8 ? 0xFFFF : static_cast<__mmask16>((1u << (2 * blocks)) - 1);
    }
    Step<1>(keys, passes, encrypt, in, out, masks, c);
  }
}

}  // namespace quillan::des_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
