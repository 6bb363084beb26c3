// Twofish on sixteen blocks per AVX-512 vector (one 32-bit word of each block per lane), written
// once over the way g is computed (Sboxes) so that each vector source compiles it for its own
// instruction set. Include it only from those sources, after their target is set.
//
// Sboxes provides G0(x) and G1(x): g of every lane of x, and of x rotated left by 8 bits.
#ifndef QUILLAN_ALGORITHMS_TWOFISH_LANES_H_
#define QUILLAN_ALGORITHMS_TWOFISH_LANES_H_

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace quillan::twofish_internal {

using V = __m512i;

// Four vectors of four blocks each become the vectors of the blocks' first, second, third and
// fourth words (a 4x4 transpose in every 128-bit lane); the same exchange undoes it. The
// blocks end up in the lanes in a different order, which only the lanes' independence allows.
// (GCC 12's header builds the all-lanes unpacks, shifts, rotates and gathers on an undefined
// vector that -Wmaybe-uninitialized reports; here and below, the zero-masked forms with every
// lane selected are the same instructions.)
[[gnu::always_inline]] inline void Transpose(V& p0, V& p1, V& p2, V& p3) {
  const V t0 = _mm512_maskz_unpacklo_epi32(0xFFFF, p0, p1);
  const V t1 = _mm512_maskz_unpackhi_epi32(0xFFFF, p0, p1);
  const V t2 = _mm512_maskz_unpacklo_epi32(0xFFFF, p2, p3);
  const V t3 = _mm512_maskz_unpackhi_epi32(0xFFFF, p2, p3);
  p0 = _mm512_maskz_unpacklo_epi64(0xFF, t0, t2);
  p1 = _mm512_maskz_unpackhi_epi64(0xFF, t0, t2);
  p2 = _mm512_maskz_unpacklo_epi64(0xFF, t1, t3);
  p3 = _mm512_maskz_unpackhi_epi64(0xFF, t1, t3);
}

template <int kBits>
[[gnu::always_inline]] inline V Rotl(V x) {
  return _mm512_maskz_rol_epi32(0xFFFF, x, kBits);
}
template <int kBits>
[[gnu::always_inline]] inline V Rotr(V x) {
  return _mm512_maskz_ror_epi32(0xFFFF, x, kBits);
}

[[gnu::always_inline]] inline V Key(const std::uint32_t* k, int i) {
  return _mm512_set1_epi32(static_cast<int>(k[i]));
}

// kSets x 16 blocks at in; lane masks (one per 4-block vector) let the last step run short.
template <int kSets, bool kEncrypt, typename Sboxes>
[[gnu::always_inline]] inline void Step(const std::uint32_t* k, const Sboxes& t,
                                        const std::uint8_t* in, std::uint8_t* out,
                                        const __mmask16* masks) {
  V a[kSets], b[kSets], c[kSets], d[kSets];
  for (int i = 0; i < kSets; ++i) {
    const std::uint8_t* p = in + 256 * i;
    a[i] = _mm512_maskz_loadu_epi32(masks[4 * i], p);
    b[i] = _mm512_maskz_loadu_epi32(masks[4 * i + 1], p + 64);
    c[i] = _mm512_maskz_loadu_epi32(masks[4 * i + 2], p + 128);
    d[i] = _mm512_maskz_loadu_epi32(masks[4 * i + 3], p + 192);
    Transpose(a[i], b[i], c[i], d[i]);
  }
  if constexpr (kEncrypt) {
    for (int i = 0; i < kSets; ++i) {
      a[i] = _mm512_xor_si512(a[i], Key(k, 0));
      b[i] = _mm512_xor_si512(b[i], Key(k, 1));
      c[i] = _mm512_xor_si512(c[i], Key(k, 2));
      d[i] = _mm512_xor_si512(d[i], Key(k, 3));
    }
    // Two rounds per pass; the halves trade places by renaming instead of swapping.
    for (int r = 0; r < 16; r += 2) {
      for (int i = 0; i < kSets; ++i) {
        const V t0 = t.G0(a[i]);
        const V t1 = t.G1(b[i]);
        const V f0 = _mm512_add_epi32(_mm512_add_epi32(t0, t1), Key(k, 2 * r + 8));
        const V f1 =
            _mm512_add_epi32(_mm512_add_epi32(t0, _mm512_add_epi32(t1, t1)), Key(k, 2 * r + 9));
        c[i] = Rotr<1>(_mm512_xor_si512(c[i], f0));
        d[i] = _mm512_xor_si512(Rotl<1>(d[i]), f1);
      }
      for (int i = 0; i < kSets; ++i) {
        const V t0 = t.G0(c[i]);
        const V t1 = t.G1(d[i]);
        const V f0 = _mm512_add_epi32(_mm512_add_epi32(t0, t1), Key(k, 2 * r + 10));
        const V f1 =
            _mm512_add_epi32(_mm512_add_epi32(t0, _mm512_add_epi32(t1, t1)), Key(k, 2 * r + 11));
        a[i] = Rotr<1>(_mm512_xor_si512(a[i], f0));
        b[i] = _mm512_xor_si512(Rotl<1>(b[i]), f1);
      }
    }
    // The last round's swap is undone: the output starts with c and d.
    for (int i = 0; i < kSets; ++i) {
      V w0 = _mm512_xor_si512(c[i], Key(k, 4));
      V w1 = _mm512_xor_si512(d[i], Key(k, 5));
      V w2 = _mm512_xor_si512(a[i], Key(k, 6));
      V w3 = _mm512_xor_si512(b[i], Key(k, 7));
      a[i] = w0;
      b[i] = w1;
      c[i] = w2;
      d[i] = w3;
    }
  } else {
    // The input's words are c, d, a, b of the last round.
    for (int i = 0; i < kSets; ++i) {
      const V w0 = _mm512_xor_si512(a[i], Key(k, 4));
      const V w1 = _mm512_xor_si512(b[i], Key(k, 5));
      a[i] = _mm512_xor_si512(c[i], Key(k, 6));
      b[i] = _mm512_xor_si512(d[i], Key(k, 7));
      c[i] = w0;
      d[i] = w1;
    }
    for (int r = 14; r >= 0; r -= 2) {
      for (int i = 0; i < kSets; ++i) {
        const V t0 = t.G0(c[i]);
        const V t1 = t.G1(d[i]);
        const V f0 = _mm512_add_epi32(_mm512_add_epi32(t0, t1), Key(k, 2 * r + 10));
        const V f1 =
            _mm512_add_epi32(_mm512_add_epi32(t0, _mm512_add_epi32(t1, t1)), Key(k, 2 * r + 11));
        a[i] = _mm512_xor_si512(Rotl<1>(a[i]), f0);
        b[i] = Rotr<1>(_mm512_xor_si512(b[i], f1));
      }
      for (int i = 0; i < kSets; ++i) {
        const V t0 = t.G0(a[i]);
        const V t1 = t.G1(b[i]);
        const V f0 = _mm512_add_epi32(_mm512_add_epi32(t0, t1), Key(k, 2 * r + 8));
        const V f1 =
            _mm512_add_epi32(_mm512_add_epi32(t0, _mm512_add_epi32(t1, t1)), Key(k, 2 * r + 9));
        c[i] = _mm512_xor_si512(Rotl<1>(c[i]), f0);
        d[i] = Rotr<1>(_mm512_xor_si512(d[i], f1));
      }
    }
    for (int i = 0; i < kSets; ++i) {
      a[i] = _mm512_xor_si512(a[i], Key(k, 0));
      b[i] = _mm512_xor_si512(b[i], Key(k, 1));
      c[i] = _mm512_xor_si512(c[i], Key(k, 2));
      d[i] = _mm512_xor_si512(d[i], Key(k, 3));
    }
  }
  for (int i = 0; i < kSets; ++i) {
    Transpose(a[i], b[i], c[i], d[i]);
    std::uint8_t* p = out + 256 * i;
    _mm512_mask_storeu_epi32(p, masks[4 * i], a[i]);
    _mm512_mask_storeu_epi32(p + 64, masks[4 * i + 1], b[i]);
    _mm512_mask_storeu_epi32(p + 128, masks[4 * i + 2], c[i]);
    _mm512_mask_storeu_epi32(p + 192, masks[4 * i + 3], d[i]);
  }
}

template <bool kEncrypt, typename Sboxes>
void Run(const std::uint32_t* k, const Sboxes& t, const std::uint8_t* in, std::uint8_t* out,
         std::size_t count) {
  static constexpr __mmask16 kAll[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (; count >= 32; count -= 32, in += 512, out += 512) Step<2, kEncrypt>(k, t, in, out, kAll);
  if (count >= 16) {
    Step<1, kEncrypt>(k, t, in, out, kAll);
    count -= 16;
    in += 256;
    out += 256;
  }
  if (count > 0) {
    // Loads and stores only the words of the blocks that are there: four per block.
    __mmask16 masks[4];
    for (int v = 0; v < 4; ++v) {
      const std::size_t blocks = count > 4u * v ? count - 4u * v : 0;
      masks[v] = blocks >= 4 ? 0xFFFF : static_cast<__mmask16>((1u << (4 * blocks)) - 1);
    }
    Step<1, kEncrypt>(k, t, in, out, masks);
  }
}

// count blocks at in, two vectors (32 blocks) in flight.
template <typename Sboxes>
void RunLanes(const std::uint32_t* k, const Sboxes& t, bool encrypt, const std::uint8_t* in,
              std::uint8_t* out, std::size_t count) {
  if (encrypt) {
    Run<true>(k, t, in, out, count);
  } else {
    Run<false>(k, t, in, out, count);
  }
}

}  // namespace quillan::twofish_internal

#endif  // QUILLAN_ALGORITHMS_TWOFISH_LANES_H_
