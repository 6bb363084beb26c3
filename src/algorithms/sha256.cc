#include "algorithms/sha256.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/cpu_features.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

constexpr std::uint32_t kInit[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// The constant of step i: the first 32 bits of the fractional part of the cube root of the
// (i + 1)-th prime.
constexpr std::uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint8_t kDigestAbc[32] = {
    0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40, 0xde, 0x5d, 0xae, 0x22, 0x23,
    0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17, 0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad,
};
constexpr std::uint8_t kDigestTwoBlocks[32] = {
    0x24, 0x8d, 0x6a, 0x61, 0xd2, 0x06, 0x38, 0xb8, 0xe5, 0xc0, 0x26, 0x93, 0x0c, 0x3e, 0x60, 0x39,
    0xa3, 0x3c, 0xe4, 0x59, 0x64, 0xff, 0x21, 0x67, 0xf6, 0xec, 0xed, 0xd4, 0x19, 0xdb, 0x06, 0xc1,
};

}  // namespace

Sha256::Sha256() : MdHash(kInit) {}

bool Sha256::KnownAnswerTest() const {
  Sha256 hash;
  return CheckHashVector(hash, "abc", kDigestAbc) &&
         CheckHashVector(hash, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                         kDigestTwoBlocks);
}

namespace sha256_internal {

[[gnu::flatten]] void CompressPortable(std::uint32_t (&state)[8], const std::uint8_t* blocks,
                                       std::size_t count) {
  // The message schedule as a window of its last 16 words.
  std::uint32_t w[16];
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = state[i];
    // Step i works on (a, ..., h) = v[-i], ..., v[7 - i] (mod 8): the new e goes where d was
    // and the new a where h was, so no variable moves. The 64 steps run as four rounds of
    // 16 unrolled steps, which keeps the code within the processor's decoded-code cache.
    for (std::size_t round = 0; round < 64; round += 16) {
      Unroll<16>([&](auto step) {
        constexpr std::size_t i = step;
        if (round == 0) {
          w[i] = LoadBe32(blocks + 4 * i);
        } else {
          const std::uint32_t w15 = w[(i + 1) % 16];
          const std::uint32_t w2 = w[(i + 14) % 16];
          const std::uint32_t s0 = std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3);
          const std::uint32_t s1 = std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10);
          w[i] += s0 + w[(i + 9) % 16] + s1;
        }
        const std::uint32_t a = v[(8 - i) % 8];
        const std::uint32_t b = v[(9 - i) % 8];
        const std::uint32_t c = v[(10 - i) % 8];
        std::uint32_t& d = v[(11 - i) % 8];
        const std::uint32_t e = v[(12 - i) % 8];
        const std::uint32_t f = v[(13 - i) % 8];
        const std::uint32_t g = v[(14 - i) % 8];
        std::uint32_t& h = v[(15 - i) % 8];
        const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                 (g ^ (e & (f ^ g))) + kK[round + i] + w[i];
        const std::uint32_t t2 =
            (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) | (c & (a | b)));
        d += t1;
        h = t1 + t2;
      });
    }
    for (int i = 0; i < 8; ++i) state[i] += v[i];
  }
  SecureFillObject(w, 0);
}

#if defined(__x86_64__) || defined(__i386__)

// The code of this section, the round lambda included, may use the SHA extensions; it runs
// only where ShaExtensionsUsable() said yes.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sha,ssse3,sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sha,ssse3,sse4.1")
#endif

// The state lives as the lane pairs (a, b, e, f) and (c, d, g, h); each sha256rnds2 does two
// steps. Group g (of 16) does steps 4g..4g+3 with message vector msg[g % 4] and works out
// the vectors for the groups after it on sha256msg1 and sha256msg2.
[[gnu::flatten]] void CompressWithShaExtensions(std::uint32_t (&state)[8],
                                                const std::uint8_t* blocks, std::size_t count) {
  // Byte-swaps each 32-bit word: big-endian words, word 0 in the lowest lane.
  const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0b, 0x0405060700010203);
  const __m128i dcba =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xb1);
  const __m128i hgfe =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1b);
  __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
  __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xf0);
  for (; count > 0; --count, blocks += 64) {
    const __m128i abef_before = abef;
    const __m128i cdgh_before = cdgh;
    __m128i msg[4];
    Unroll<16>([&](auto group) {
      constexpr std::size_t g = group;
      __m128i& m = msg[g % 4];
      if constexpr (g < 4) {
        m = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * g)), byte_order);
      }
      __m128i words =
          _mm_add_epi32(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kK + 4 * g)));
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
      // The vectors of groups g + 1 and g + 3 take their next step, as far as there are
      // such groups.
      if constexpr (g >= 3 && g <= 14) {
        __m128i& next = msg[(g + 1) % 4];
        next = _mm_add_epi32(next, _mm_alignr_epi8(m, msg[(g + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, m);
      }
      words = _mm_shuffle_epi32(words, 0x0e);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
      if constexpr (g >= 1 && g <= 12) {
        msg[(g + 3) % 4] = _mm_sha256msg1_epu32(msg[(g + 3) % 4], m);
      }
    });
    abef = _mm_add_epi32(abef, abef_before);
    cdgh = _mm_add_epi32(cdgh, cdgh_before);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xf0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool ShaExtensionsUsable() { return CpuHasShaExtensions(); }

#else

void CompressWithShaExtensions(std::uint32_t (&state)[8], const std::uint8_t* blocks,
                               std::size_t count) {
  CompressPortable(state, blocks, count);
}

bool ShaExtensionsUsable() { return false; }

#endif

}  // namespace sha256_internal

void Sha256::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  if (sha256_internal::ShaExtensionsUsable()) {
    sha256_internal::CompressWithShaExtensions(state_, blocks, count);
  } else {
    sha256_internal::CompressPortable(state_, blocks, count);
  }
}

}  // namespace quillan
