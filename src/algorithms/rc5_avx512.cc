// RC5-32/12 in the sixteen 32-bit lanes of AVX-512 vectors, two vectors (32 blocks) in
// flight; the data-dependent rotations are single variable-rotate instructions. For the
// processors that have AVX-512F (chosen at run time).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "algorithms/rc5.h"
#include "algorithms/rc5_paths.h"
#include "cryptolib/frame/secure_wipe.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Everything below is compiled for these instructions and runs only where the processor
// has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

namespace quillan::rc5_internal {

namespace {

using V = __m512i;

// Two vectors of eight (a, b) blocks each become one vector of a words and one of b words;
// Join undoes it.
inline void Split(V p, V q, V& a, V& b) {
  const V even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const V odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  a = _mm512_permutex2var_epi32(p, even, q);
  b = _mm512_permutex2var_epi32(p, odd, q);
}

inline void Join(V a, V b, V& p, V& q) {
  const V low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const V high = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  p = _mm512_permutex2var_epi32(a, low, b);
  q = _mm512_permutex2var_epi32(a, high, b);
}

// The all-lanes rotates of GCC 12's header start from an undefined vector that
// -Wmaybe-uninitialized reports; the zero-masked forms with every lane selected are the same
// instruction.
inline V Rotl(V x, V n) { return _mm512_maskz_rolv_epi32(0xFFFF, x, n); }
inline V Rotr(V x, V n) { return _mm512_maskz_rorv_epi32(0xFFFF, x, n); }

template <int kSets>
void Step(const V* s, bool encrypt, const std::uint8_t* in, std::uint8_t* out) {
  V a[kSets], b[kSets];
  for (int i = 0; i < kSets; ++i) {
    Split(_mm512_loadu_si512(in + 128 * i), _mm512_loadu_si512(in + 128 * i + 64), a[i], b[i]);
  }
  if (encrypt) {
    for (int i = 0; i < kSets; ++i) {
      a[i] = _mm512_add_epi32(a[i], s[0]);
      b[i] = _mm512_add_epi32(b[i], s[1]);
    }
    for (int r = 1; r <= Rc5::kRounds; ++r) {
#pragma GCC unroll 2
      for (int i = 0; i < kSets; ++i) {
        a[i] = _mm512_add_epi32(Rotl(_mm512_xor_si512(a[i], b[i]), b[i]), s[2 * r]);
        b[i] = _mm512_add_epi32(Rotl(_mm512_xor_si512(b[i], a[i]), a[i]),
                                s[2 * r + 1]);
      }
    }
  } else {
    for (int r = Rc5::kRounds; r >= 1; --r) {
#pragma GCC unroll 2
      for (int i = 0; i < kSets; ++i) {
        b[i] = _mm512_xor_si512(Rotr(_mm512_sub_epi32(b[i], s[2 * r + 1]), a[i]),
                                a[i]);
        a[i] = _mm512_xor_si512(Rotr(_mm512_sub_epi32(a[i], s[2 * r]), b[i]), b[i]);
      }
    }
    for (int i = 0; i < kSets; ++i) {
      a[i] = _mm512_sub_epi32(a[i], s[0]);
      b[i] = _mm512_sub_epi32(b[i], s[1]);
    }
  }
  for (int i = 0; i < kSets; ++i) {
    V p, q;
    Join(a[i], b[i], p, q);
    _mm512_storeu_si512(out + 128 * i, p);
    _mm512_storeu_si512(out + 128 * i + 64, q);
  }
}

}  // namespace

void RunAvx512(const std::uint32_t* subkeys, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  V s[Rc5::kSubkeys];
  for (int i = 0; i < Rc5::kSubkeys; ++i) s[i] = _mm512_set1_epi32(static_cast<int>(subkeys[i]));
  for (; count >= 32; count -= 32, in += 256, out += 256) Step<2>(s, encrypt, in, out);
  if (count >= 16) {
    Step<1>(s, encrypt, in, out);
    count -= 16;
    in += 128;
    out += 128;
  }
  if (count > 0) {
    std::uint8_t buffer[128] = {};
    std::memcpy(buffer, in, 8 * count);
    Step<1>(s, encrypt, buffer, buffer);
    std::memcpy(out, buffer, 8 * count);
    SecureFill(buffer, 0, sizeof(buffer));
  }
  SecureFill(s, 0, sizeof(s));
}

}  // namespace quillan::rc5_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
