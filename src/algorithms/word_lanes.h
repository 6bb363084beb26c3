// Vectors of 32-bit lanes for the block ciphers that run several 128-bit blocks at once with
// word k of each block in one register, one block per lane (Serpent, RC6), and the
// transposition between registers of whole blocks and registers of words.
#ifndef QUILLAN_ALGORITHMS_WORD_LANES_H_
#define QUILLAN_ALGORITHMS_WORD_LANES_H_

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace quillan::word_lanes {

// Eight and sixteen 32-bit lanes: one ymm or zmm register.
typedef std::uint32_t Lanes8 __attribute__((vector_size(32)));
typedef std::uint32_t Lanes16 __attribute__((vector_size(64)));

#if defined(__x86_64__) || defined(__i386__)

// The 4x4 word transposition within each 128-bit lane that turns four registers of whole
// blocks into four registers of one word each (and back: it is its own inverse). Which block
// sits in which lane does not matter as long as the way back is the same.
__attribute__((target("avx2"))) inline void Transpose(__m256i (&r)[4]) {
  const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]);
  const __m256i t1 = _mm256_unpackhi_epi32(r[0], r[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]);
  const __m256i t3 = _mm256_unpackhi_epi32(r[2], r[3]);
  r[0] = _mm256_unpacklo_epi64(t0, t2);
  r[1] = _mm256_unpackhi_epi64(t0, t2);
  r[2] = _mm256_unpacklo_epi64(t1, t3);
  r[3] = _mm256_unpackhi_epi64(t1, t3);
}

// The same unpacks in each 128-bit lane, written as index lists that GCC and clang both take.
__attribute__((target("avx512f"))) inline void Transpose(Lanes16 (&r)[4]) {
  const Lanes16 t0 =
      __builtin_shufflevector(r[0], r[1], 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
  const Lanes16 t1 = __builtin_shufflevector(r[0], r[1], 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27,
                                             14, 30, 15, 31);
  const Lanes16 t2 =
      __builtin_shufflevector(r[2], r[3], 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
  const Lanes16 t3 = __builtin_shufflevector(r[2], r[3], 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27,
                                             14, 30, 15, 31);
  r[0] = __builtin_shufflevector(t0, t2, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
  r[1] =
      __builtin_shufflevector(t0, t2, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
  r[2] = __builtin_shufflevector(t1, t3, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
  r[3] =
      __builtin_shufflevector(t1, t3, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
}

#endif  // x86

}  // namespace quillan::word_lanes

#endif  // QUILLAN_ALGORITHMS_WORD_LANES_H_
