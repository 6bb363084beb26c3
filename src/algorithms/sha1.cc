#include "algorithms/sha1.h"

#include <bit>

#include "cryptolib/byte_order.h"
#include "cryptolib/secure_wipe.h"
#include "cryptolib/unroll.h"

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

Sha1::~Sha1() {
  if (initialized_) Wipe();
}

bool Sha1::KnownAnswerTest() const {
  Sha1 hash;
  return CheckHashVector(hash, "abc", kDigestAbc) &&
         CheckHashVector(hash, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                         kDigestTwoBlocks);
}

void Sha1::Init() {
  Wipe();
  for (int i = 0; i < 5; ++i) state_[i] = kInit[i];
  initialized_ = true;
}

[[gnu::flatten]] void Sha1::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  // The message schedule as a window of its last 16 words.
  std::uint32_t w[16];
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t v[5] = {state_[0], state_[1], state_[2], state_[3], state_[4]};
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
    for (int i = 0; i < 5; ++i) state_[i] += v[i];
  }
  SecureFillObject(w, 0);
}

void Sha1::Final(std::uint8_t* digest) {
  PadLastBlock(0x80, 56);
  StoreBe64(buffer() + 56, bit_count_low());
  CompressLastBlock();
  for (int i = 0; i < 5; ++i) StoreBe32(digest + 4 * i, state_[i]);
  Wipe();
}

void Sha1::Wipe() {
  SecureFillObject(state_, 0);
  BlockHash::Wipe();
}

}  // namespace quillan
