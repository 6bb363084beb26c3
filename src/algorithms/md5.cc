#include "algorithms/md5.h"

#include <bit>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

constexpr std::uint32_t kInit[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// T[i] = floor(2^32 |sin(i + 1)|), the additive constant of step i.
constexpr std::uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The rotation of step i.
constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// The message word that step i reads: rounds read words in the orders i, 5i + 1, 3i + 5 and
// 7i (mod 16).
constexpr std::size_t MessageIndex(std::size_t i) {
  switch (i / 16) {
    case 0: return i % 16;
    case 1: return (5 * i + 1) % 16;
    case 2: return (3 * i + 5) % 16;
    default: return 7 * i % 16;
  }
}

constexpr std::uint8_t kDigestAbc[16] = {
    0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72,
};
constexpr std::uint8_t kDigestAlphabet[16] = {
    0xc3, 0xfc, 0xd3, 0xd7, 0x61, 0x92, 0xe4, 0x00, 0x7d, 0xfb, 0x49, 0x6c, 0xca, 0x67, 0xe1, 0x3b,
};

}  // namespace

Md5::Md5() : MdHash(kInit) {}

bool Md5::KnownAnswerTest() const {
  Md5 hash;
  return CheckHashVector(hash, "abc", kDigestAbc) &&
         CheckHashVector(hash, "abcdefghijklmnopqrstuvwxyz", kDigestAlphabet);
}

[[gnu::flatten]] void Md5::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t x[16];
  for (; count > 0; --count, blocks += 64) {
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(blocks + 4 * i);
    std::uint32_t v[4] = {state_[0], state_[1], state_[2], state_[3]};
    // Step i works on (a, b, c, d) = v[-i], v[1 - i], v[2 - i], v[3 - i] (mod 4), so the
    // variables rename themselves instead of moving.
    Unroll<64>([&](auto step) {
      constexpr std::size_t i = step;
      std::uint32_t& a = v[(4 - i % 4) % 4];
      const std::uint32_t b = v[(5 - i % 4) % 4];
      const std::uint32_t c = v[(6 - i % 4) % 4];
      const std::uint32_t d = v[(7 - i % 4) % 4];
      std::uint32_t sum = a + x[MessageIndex(i)] + kT[i];
      if constexpr (i < 16) {
        sum += d ^ (b & (c ^ d));
      } else if constexpr (i < 32) {
        // (b & d) | (c & ~d) as the sum of its two disjoint halves: the half without b, the
        // newest word, is added first, so b is one AND and one addition from the rotation.
        sum += c & ~d;
        sum += b & d;
      } else if constexpr (i < 48) {
        sum += b ^ c ^ d;
      } else {
        sum += c ^ (b | ~d);
      }
      a = b + std::rotl(sum, kShift[i]);
    });
    for (int i = 0; i < 4; ++i) state_[i] += v[i];
  }
  SecureFillObject(x, 0);
}

}  // namespace quillan
