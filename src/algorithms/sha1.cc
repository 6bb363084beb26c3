#include "algorithms/sha1.h"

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

constexpr std::uint32_t kInit[5] = {
    0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0,
};

// The constant of steps 0-19, 20-39, 40-59 and 60-79.
constexpr std::uint32_t kK[4] = {
    0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6,
};

constexpr std::uint8_t kDigestAbc[20] = {
    0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e, 0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c,
    0x9c, 0xd0, 0xd8, 0x9d,
};
constexpr std::uint8_t kDigestTwoBlocks[20] = {
    0x84, 0x98, 0x3e, 0x44, 0x1c, 0x3b, 0xd2, 0x6e, 0xba, 0xae, 0x4a, 0xa1, 0xf9, 0x51, 0x29, 0xe5,
    0xe5, 0x46, 0x70, 0xf1,
};

}  // namespace

Sha1::Sha1() : MdHash(kInit) {}

bool Sha1::KnownAnswerTest() const {
  Sha1 hash;
  return CheckHashVector(hash, "abc", kDigestAbc) &&
         CheckHashVector(hash, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                         kDigestTwoBlocks);
}

namespace sha1_internal {

[[gnu::flatten]] void CompressPortable(std::uint32_t (&state)[5], const std::uint8_t* blocks,
                                       std::size_t count) {
  // The message schedule as a window of its last 16 words.
  std::uint32_t w[16];
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
    // Step i works on (a, b, c, d, e) = v[-i], ..., v[4 - i] (mod 5): the new a goes where
    // e was and b is rotated where it stands, so no variable moves.
    Unroll<80>([&](auto step) {
      constexpr std::size_t i = step;
      if constexpr (i < 16) {
        w[i] = LoadBe32(blocks + 4 * i);
      } else {
        w[i % 16] = std::rotl(
            w[(i + 13) % 16] ^ w[(i + 8) % 16] ^ w[(i + 2) % 16] ^ w[i % 16], 1);
      }
      const std::uint32_t a = v[(5 - i % 5) % 5];
      std::uint32_t& b = v[(6 - i % 5) % 5];
      const std::uint32_t c = v[(7 - i % 5) % 5];
      const std::uint32_t d = v[(8 - i % 5) % 5];
      std::uint32_t& e = v[(9 - i % 5) % 5];
      std::uint32_t f;
      if constexpr (i < 20) {
        f = d ^ (b & (c ^ d));
      } else if constexpr (i < 40 || i >= 60) {
        f = b ^ c ^ d;
      } else {
        f = (b & c) | (d & (b | c));
      }
      e += std::rotl(a, 5) + f + kK[i / 20] + w[i % 16];
      b = std::rotl(b, 30);
    });
    for (int i = 0; i < 5; ++i) state[i] += v[i];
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

// Four rounds per sha1rnds4, the message schedule on sha1msg1, sha1msg2 and XOR, and the
// rotated e of each next group of four from sha1nexte. Group g (of 20) uses message vector
// msg[g % 4] and works out the vectors for the groups after it.
[[gnu::flatten]] void CompressWithShaExtensions(std::uint32_t (&state)[5],
                                                const std::uint8_t* blocks, std::size_t count) {
  // Reverses the 16 bytes: big-endian words, word 0 in the highest lane.
  const __m128i byte_order = _mm_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f);
  __m128i abcd =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1b);
  __m128i e_start = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (; count > 0; --count, blocks += 64) {
    const __m128i abcd_before = abcd;
    const __m128i e_before = e_start;
    __m128i msg[4];
    __m128i e[2] = {e_start, e_start};
    Unroll<20>([&](auto group) {
      constexpr std::size_t g = group;
      __m128i& m = msg[g % 4];
      if constexpr (g < 4) {
        m = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * g)), byte_order);
      }
      __m128i& e_in = e[g % 2];
      if constexpr (g == 0) {
        e_in = _mm_add_epi32(e_in, m);
      } else {
        e_in = _mm_sha1nexte_epu32(e_in, m);
      }
      e[(g + 1) % 2] = abcd;
      // The vectors of groups g + 1, g + 2 and g + 3 take their next step, as far as there
      // are such groups.
      if constexpr (g >= 3 && g <= 18) {
        msg[(g + 1) % 4] = _mm_sha1msg2_epu32(msg[(g + 1) % 4], m);
      }
      abcd = _mm_sha1rnds4_epu32(abcd, e_in, g / 5);
      if constexpr (g >= 1 && g <= 16) {
        msg[(g + 3) % 4] = _mm_sha1msg1_epu32(msg[(g + 3) % 4], m);
      }
      if constexpr (g >= 2 && g <= 17) msg[(g + 2) % 4] = _mm_xor_si128(msg[(g + 2) % 4], m);
    });
    e_start = _mm_sha1nexte_epu32(e[0], e_before);
    abcd = _mm_add_epi32(abcd, abcd_before);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1b));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e_start, 3));
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool ShaExtensionsUsable() { return CpuHasShaExtensions(); }

#else

void CompressWithShaExtensions(std::uint32_t (&state)[5], const std::uint8_t* blocks,
                               std::size_t count) {
  CompressPortable(state, blocks, count);
}

bool ShaExtensionsUsable() { return false; }

#endif

}  // namespace sha1_internal

void Sha1::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  if (sha1_internal::ShaExtensionsUsable()) {
    sha1_internal::CompressWithShaExtensions(state_, blocks, count);
  } else {
    sha1_internal::CompressPortable(state_, blocks, count);
  }
}

}  // namespace quillan
