#include "algorithms/md4.h"

#include <bit>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

constexpr std::uint32_t kInit[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// The additive constant of each round.
constexpr std::uint32_t kK[3] = {
    0x00000000, 0x5a827999, 0x6ed9eba1,
};

// Each round's four rotations, used in turn over its 16 steps.
constexpr int kShift[12] = {
    3, 7, 11, 19, 3, 5, 9, 13, 3, 9, 11, 15,
};

// The message word that step i reads: round 1 in order, round 2 by columns of the 4 x 4
// square, round 3 in bit-reversed order.
constexpr std::size_t MessageIndex(std::size_t i) {
  const std::size_t j = i % 16;
  switch (i / 16) {
    case 0: return j;
    case 1: return (j % 4) * 4 + j / 4;
    default: return (j & 1) << 3 | (j & 2) << 1 | (j & 4) >> 1 | (j & 8) >> 3;
  }
}

constexpr std::uint8_t kDigestAbc[16] = {
    0xa4, 0x48, 0x01, 0x7a, 0xaf, 0x21, 0xd8, 0x52, 0x5f, 0xc1, 0x0a, 0xe8, 0x7a, 0xa6, 0x72, 0x9d,
};
constexpr std::uint8_t kDigestAlphabet[16] = {
    0xd7, 0x9e, 0x1c, 0x30, 0x8a, 0xa5, 0xbb, 0xcd, 0xee, 0xa8, 0xed, 0x63, 0xdf, 0x41, 0x2d, 0xa9,
};

}  // namespace

Md4::Md4() : MdHash(kInit) {}

bool Md4::KnownAnswerTest() const {
  Md4 hash;
  return CheckHashVector(hash, "abc", kDigestAbc) &&
         CheckHashVector(hash, "abcdefghijklmnopqrstuvwxyz", kDigestAlphabet);
}

[[gnu::flatten]] void Md4::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t x[16];
  for (; count > 0; --count, blocks += 64) {
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(blocks + 4 * i);
    std::uint32_t v[4] = {state_[0], state_[1], state_[2], state_[3]};
    // Step i works on (a, b, c, d) = v[-i], v[1 - i], v[2 - i], v[3 - i] (mod 4), so the
    // variables rename themselves instead of moving.
    Unroll<48>([&](auto step) {
      constexpr std::size_t i = step;
      constexpr std::size_t round = i / 16;
      std::uint32_t& a = v[(4 - i % 4) % 4];
      const std::uint32_t b = v[(5 - i % 4) % 4];
      const std::uint32_t c = v[(6 - i % 4) % 4];
      const std::uint32_t d = v[(7 - i % 4) % 4];
      std::uint32_t sum = a + x[MessageIndex(i)] + kK[round];
      if constexpr (round == 0) {
        sum += d ^ (b & (c ^ d));
      } else if constexpr (round == 1) {
        // The majority as the sum of its two disjoint parts, c & d and b & (c ^ d): the part
        // without b, the newest word, is added first, so b is one AND and one addition from
        // the rotation.
        sum += c & d;
        sum += b & (c ^ d);
      } else {
        sum += b ^ c ^ d;
      }
      a = std::rotl(sum, kShift[round * 4 + i % 4]);
    });
    for (int i = 0; i < 4; ++i) state_[i] += v[i];
  }
  SecureFillObject(x, 0);
}

}  // namespace quillan
