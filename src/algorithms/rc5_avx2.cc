// RC5-32/12 in the eight 32-bit lanes of AVX2 vectors, two vectors (16 blocks) in flight; the
// data-dependent rotations are two variable shifts. For the processors that have AVX2 (chosen
// at run time).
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
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace quillan::rc5_internal {

namespace {

using V = __m256i;

inline V Load(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}
inline void Store(std::uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }

// Two vectors of four (a, b) blocks each become one vector of a words and one of b words;
// Join undoes it.
inline void Split(V p, V q, V& a, V& b) {
  p = _mm256_shuffle_epi32(p, 0xD8);  // a0 a1 b0 b1 | a2 a3 b2 b3
  q = _mm256_shuffle_epi32(q, 0xD8);
  a = _mm256_unpacklo_epi64(p, q);
  b = _mm256_unpackhi_epi64(p, q);
}

inline void Join(V a, V b, V& p, V& q) {
  p = _mm256_shuffle_epi32(_mm256_unpacklo_epi64(a, b), 0xD8);
  q = _mm256_shuffle_epi32(_mm256_unpackhi_epi64(a, b), 0xD8);
}

// A shift by 32 gives 0, so a rotation by 0 comes out right.
inline V Rotl(V x, V n) {
  n = _mm256_and_si256(n, _mm256_set1_epi32(31));
  return _mm256_or_si256(_mm256_sllv_epi32(x, n),
                         _mm256_srlv_epi32(x, _mm256_sub_epi32(_mm256_set1_epi32(32), n)));
}

inline V Rotr(V x, V n) {
  n = _mm256_and_si256(n, _mm256_set1_epi32(31));
  return _mm256_or_si256(_mm256_srlv_epi32(x, n),
                         _mm256_sllv_epi32(x, _mm256_sub_epi32(_mm256_set1_epi32(32), n)));
}

template <int kSets>
void Step(const V* s, bool encrypt, const std::uint8_t* in, std::uint8_t* out) {
  V a[kSets], b[kSets];
  for (int i = 0; i < kSets; ++i) Split(Load(in + 64 * i), Load(in + 64 * i + 32), a[i], b[i]);
  if (encrypt) {
    for (int i = 0; i < kSets; ++i) {
      a[i] = _mm256_add_epi32(a[i], s[0]);
      b[i] = _mm256_add_epi32(b[i], s[1]);
    }
    for (int r = 1; r <= Rc5::kRounds; ++r) {
#pragma GCC unroll 2
      for (int i = 0; i < kSets; ++i) {
        a[i] = _mm256_add_epi32(Rotl(_mm256_xor_si256(a[i], b[i]), b[i]), s[2 * r]);
        b[i] = _mm256_add_epi32(Rotl(_mm256_xor_si256(b[i], a[i]), a[i]), s[2 * r + 1]);
      }
    }
  } else {
    for (int r = Rc5::kRounds; r >= 1; --r) {
#pragma GCC unroll 2
      for (int i = 0; i < kSets; ++i) {
        b[i] = _mm256_xor_si256(Rotr(_mm256_sub_epi32(b[i], s[2 * r + 1]), a[i]), a[i]);
        a[i] = _mm256_xor_si256(Rotr(_mm256_sub_epi32(a[i], s[2 * r]), b[i]), b[i]);
      }
    }
    for (int i = 0; i < kSets; ++i) {
      a[i] = _mm256_sub_epi32(a[i], s[0]);
      b[i] = _mm256_sub_epi32(b[i], s[1]);
    }
  }
  for (int i = 0; i < kSets; ++i) {
    V p, q;
    Join(a[i], b[i], p, q);
    Store(out + 64 * i, p);
    Store(out + 64 * i + 32, q);
  }
}

}  // namespace

void RunAvx2(const std::uint32_t* subkeys, bool encrypt, const std::uint8_t* in,
             std::uint8_t* out, std::size_t count) {
  V s[Rc5::kSubkeys];
  for (int i = 0; i < Rc5::kSubkeys; ++i) s[i] = _mm256_set1_epi32(static_cast<int>(subkeys[i]));
  for (; count >= 16; count -= 16, in += 128, out += 128) Step<2>(s, encrypt, in, out);
  if (count >= 8) {
    Step<1>(s, encrypt, in, out);
    count -= 8;
    in += 64;
    out += 64;
  }
  if (count > 0) {
    std::uint8_t buffer[64] = {};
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
