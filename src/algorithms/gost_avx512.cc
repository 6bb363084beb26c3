// GOST in the sixteen 32-bit lanes of AVX-512 vectors. The eight 4-bit S-boxes are two
// 64-byte tables (low and high nibble of each byte, the byte's position choosing its S-box)
// looked up with one byte permute each; four vectors (64 blocks) are in flight so that the
// rounds' chain of dependent steps overlaps. For the processors with AVX-512 VBMI (chosen at
// run time).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "algorithms/gost_paths.h"
#include "cryptolib/frame/secure_wipe.h"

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
// GCC 12's AVX-512 intrinsics start the unmasked forms from a deliberately undefined vector,
// which its own uninitialised-use warnings then report in every caller.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace quillan::gost_internal {

namespace {

using V = __m512i;

struct Tables {
  V low;       // entry 16 j + n: S-box 2 j of nibble n
  V high;      // entry 16 j + n: S-box 2 j + 1 of nibble n, shifted to the high nibble
  V position;  // each byte's position j within its word, times 16
  V nibble;    // 0x0F in every byte
};

Tables MakeTables() {
  alignas(64) std::uint8_t low[64], high[64], position[64];
  for (int i = 0; i < 64; ++i) {
    const int j = (i >> 4) & 3;
    low[i] = kSbox[2 * j][i & 15];
    high[i] = static_cast<std::uint8_t>(kSbox[2 * j + 1][i & 15] << 4);
    position[i] = static_cast<std::uint8_t>((i & 3) << 4);
  }
  return {_mm512_load_si512(low), _mm512_load_si512(high), _mm512_load_si512(position),
          _mm512_set1_epi8(0x0F)};
}

// The index bytes (x & 0x0F) | position: ternary logic 0xEA is (A & B) | C.
inline V NibbleIndex(V x, const Tables& t) {
  return _mm512_ternarylogic_epi32(x, t.nibble, t.position, 0xEA);
}

// The round function: substitution, then rotation left by 11.
inline V F(V x, const Tables& t) {
  const V low = _mm512_permutexvar_epi8(NibbleIndex(x, t), t.low);
  const V high = _mm512_permutexvar_epi8(NibbleIndex(_mm512_srli_epi32(x, 4), t), t.high);
  return _mm512_rol_epi32(_mm512_or_si512(low, high), 11);
}

template <int kSets>
void Step(const V* k, const Tables& t, const std::uint8_t* in, std::uint8_t* out) {
  const V even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const V odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  V a[kSets], b[kSets];
  for (int i = 0; i < kSets; ++i) {
    const V p = _mm512_loadu_si512(in + 128 * i);
    const V q = _mm512_loadu_si512(in + 128 * i + 64);
    a[i] = _mm512_permutex2var_epi32(p, even, q);
    b[i] = _mm512_permutex2var_epi32(p, odd, q);
  }
  for (int r = 0; r < 32; r += 2) {
#pragma GCC unroll 4
    for (int i = 0; i < kSets; ++i) {
      b[i] = _mm512_xor_si512(b[i], F(_mm512_add_epi32(a[i], k[r]), t));
      a[i] = _mm512_xor_si512(a[i], F(_mm512_add_epi32(b[i], k[r + 1]), t));
    }
  }
  // The halves leave exchanged: (b, a).
  const V low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const V high = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  for (int i = 0; i < kSets; ++i) {
    _mm512_storeu_si512(out + 128 * i, _mm512_permutex2var_epi32(b[i], low, a[i]));
    _mm512_storeu_si512(out + 128 * i + 64, _mm512_permutex2var_epi32(b[i], high, a[i]));
  }
}

}  // namespace

void RunAvx512Vbmi(const std::uint32_t* round_keys, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count) {
  static const Tables tables = MakeTables();
  V k[32];
  for (int r = 0; r < 32; ++r) k[r] = _mm512_set1_epi32(static_cast<int>(round_keys[r]));
  for (; count >= 64; count -= 64, in += 512, out += 512) Step<4>(k, tables, in, out);
  for (; count >= 16; count -= 16, in += 128, out += 128) Step<1>(k, tables, in, out);
  if (count > 0) {
    std::uint8_t buffer[128] = {};
    std::memcpy(buffer, in, 8 * count);
    Step<1>(k, tables, buffer, buffer);
    std::memcpy(out, buffer, 8 * count);
    SecureFill(buffer, 0, sizeof(buffer));
  }
  SecureFill(k, 0, sizeof(k));
}

}  // namespace quillan::gost_internal

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
