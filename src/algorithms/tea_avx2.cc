// The TEA variant in the eight 32-bit lanes of AVX2 vectors, two vectors (16 blocks) in
// flight so that one's additions run while the other's wait; for the processors that have
// AVX2 (chosen at run time).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "algorithms/tea_paths.h"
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

namespace quillan::tea_internal {

namespace {

using V = __m256i;

inline V Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void Store(std::uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }

// Big-endian words to and from the lanes.
inline V SwapBytes(V v) {
  const V order = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1,
                                   0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  return _mm256_shuffle_epi8(v, order);
}

// Two vectors of four (x, y) blocks each become one vector of x words and one of y words;
// Join undoes it.
inline void Split(V a, V b, V& x, V& y) {
  a = _mm256_shuffle_epi32(SwapBytes(a), 0xD8);  // x0 x1 y0 y1 | x2 x3 y2 y3
  b = _mm256_shuffle_epi32(SwapBytes(b), 0xD8);
  x = _mm256_unpacklo_epi64(a, b);
  y = _mm256_unpackhi_epi64(a, b);
}

inline void Join(V x, V y, V& a, V& b) {
  a = SwapBytes(_mm256_shuffle_epi32(_mm256_unpacklo_epi64(x, y), 0xD8));
  b = SwapBytes(_mm256_shuffle_epi32(_mm256_unpackhi_epi64(x, y), 0xD8));
}

// The variant's half-round added to w: (v << 4) + (ka ^ v) + ((v >> 5) ^ sum) + kb, with
// w + kb summed beside the rest.
inline V AddMix(V w, V v, V sum, V ka, V kb) {
  const V left = _mm256_add_epi32(_mm256_slli_epi32(v, 4), _mm256_xor_si256(ka, v));
  const V right = _mm256_xor_si256(_mm256_srli_epi32(v, 5), sum);
  return _mm256_add_epi32(_mm256_add_epi32(w, kb), _mm256_add_epi32(left, right));
}

inline V SubMix(V w, V v, V sum, V ka, V kb) {
  const V left = _mm256_add_epi32(_mm256_slli_epi32(v, 4), _mm256_xor_si256(ka, v));
  const V right = _mm256_xor_si256(_mm256_srli_epi32(v, 5), sum);
  return _mm256_sub_epi32(_mm256_sub_epi32(w, kb), _mm256_add_epi32(left, right));
}

template <int kSets>
void Step(const V k[4], bool encrypt, const std::uint8_t* in, std::uint8_t* out) {
  V x[kSets], y[kSets];
  for (int s = 0; s < kSets; ++s) Split(Load(in + 64 * s), Load(in + 64 * s + 32), x[s], y[s]);
  const V delta = _mm256_set1_epi32(static_cast<int>(kDelta));
  if (encrypt) {
    V sum = _mm256_setzero_si256();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      sum = _mm256_add_epi32(sum, delta);
#pragma GCC unroll 2
      for (int s = 0; s < kSets; ++s) {
        x[s] = AddMix(x[s], y[s], sum, k[0], k[1]);
        y[s] = AddMix(y[s], x[s], sum, k[2], k[3]);
      }
    }
  } else {
    V sum = _mm256_set1_epi32(static_cast<int>(kDelta * kCycles));
    for (int cycle = 0; cycle < kCycles; ++cycle) {
#pragma GCC unroll 2
      for (int s = 0; s < kSets; ++s) {
        y[s] = SubMix(y[s], x[s], sum, k[2], k[3]);
        x[s] = SubMix(x[s], y[s], sum, k[0], k[1]);
      }
      sum = _mm256_sub_epi32(sum, delta);
    }
  }
  for (int s = 0; s < kSets; ++s) {
    V a, b;
    Join(x[s], y[s], a, b);
    Store(out + 64 * s, a);
    Store(out + 64 * s + 32, b);
  }
}

}  // namespace

void RunAvx2(const std::uint32_t* key, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
             std::size_t count) {
  V k[4];
  for (int i = 0; i < 4; ++i) k[i] = _mm256_set1_epi32(static_cast<int>(key[i]));
  for (; count >= 16; count -= 16, in += 128, out += 128) Step<2>(k, encrypt, in, out);
  if (count >= 8) {
    Step<1>(k, encrypt, in, out);
    count -= 8;
    in += 64;
    out += 64;
  }
  if (count > 0) {
    std::uint8_t buffer[64] = {};
    std::memcpy(buffer, in, 8 * count);
    Step<1>(k, encrypt, buffer, buffer);
    std::memcpy(out, buffer, 8 * count);
    SecureFill(buffer, 0, sizeof(buffer));
  }
  SecureFill(k, 0, sizeof(k));
}

}  // namespace quillan::tea_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
