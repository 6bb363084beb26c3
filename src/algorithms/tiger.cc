#include "algorithms/tiger.h"

#include "algorithms/tiger_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

constexpr std::uint64_t kInit[3] = {0x0123456789abcdef, 0xfedcba9876543210, 0xf096a5b4c3b2e187};

constexpr std::uint8_t Byte(std::uint64_t w, int n) {
  return static_cast<std::uint8_t>(w >> (8 * n));
}

// Mixes the eight message words between two passes.
inline void KeySchedule(std::uint64_t (&x)[8]) {
  x[0] -= x[7] ^ 0xa5a5a5a5a5a5a5a5;
  x[1] ^= x[0];
  x[2] += x[1];
  x[3] -= x[2] ^ (~x[1] << 19);
  x[4] ^= x[3];
  x[5] += x[4];
  x[6] -= x[5] ^ (~x[4] >> 23);
  x[7] ^= x[6];
  x[0] += x[7];
  x[1] -= x[0] ^ (~x[7] << 19);
  x[2] ^= x[1];
  x[3] += x[2];
  x[4] -= x[3] ^ (~x[2] >> 23);
  x[5] ^= x[4];
  x[6] += x[5];
  x[7] -= x[6] ^ 0x0123456789abcdef;
}

// The published test messages: 64 bytes each, so that padding and length fill a block of
// their own.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
constexpr char kPaperTitle[] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
constexpr std::uint8_t kDigestAlphabet[24] = {
    0xf7, 0x1c, 0x85, 0x83, 0x90, 0x2a, 0xfb, 0x87, 0x9e, 0xdf, 0xe6, 0x10, 0xf8, 0x2c, 0x0d, 0x47,
    0x86, 0xa3, 0xa5, 0x34, 0x50, 0x44, 0x86, 0xb5,
};
constexpr std::uint8_t kDigestPaperTitle[24] = {
    0x8a, 0x86, 0x68, 0x29, 0x04, 0x0a, 0x41, 0x0c, 0x72, 0x9a, 0xd2, 0x3f, 0x5a, 0xda, 0x71, 0x16,
    0x03, 0xb3, 0xcd, 0xd3, 0x57, 0xe4, 0xc1, 0x5e,
};

}  // namespace

Tiger::~Tiger() {
  if (initialized_) Wipe();
}

bool Tiger::KnownAnswerTest() const {
  Tiger hash;
  return CheckHashVector(hash, kAlphabet, kDigestAlphabet) &&
         CheckHashVector(hash, kPaperTitle, kDigestPaperTitle);
}

void Tiger::Init() {
  Wipe();
  for (int i = 0; i < 3; ++i) state_[i] = kInit[i];
  initialized_ = true;
}

[[gnu::flatten]] void Tiger::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  const auto& t1 = kTigerSbox[0];
  const auto& t2 = kTigerSbox[1];
  const auto& t3 = kTigerSbox[2];
  const auto& t4 = kTigerSbox[3];
  std::uint64_t x[8];
  for (; count > 0; --count, blocks += 64) {
    for (int i = 0; i < 8; ++i) x[i] = LoadLe64(blocks + 8 * i);
    std::uint64_t v[3] = {state_[0], state_[1], state_[2]};
    // Three passes of eight rounds with multipliers 5, 7 and 9. Round i works on
    // (a, b, c) = v[i], v[i + 1], v[i + 2] (mod 3), which also gives each pass its
    // starting order (a, b, c), (c, a, b), (b, c, a).
    Unroll<24>([&](auto step) {
      constexpr std::size_t i = step;
      if constexpr (i == 8 || i == 16) KeySchedule(x);
      constexpr std::uint64_t kMultiplier = i < 8 ? 5 : i < 16 ? 7 : 9;
      std::uint64_t& a = v[i % 3];
      std::uint64_t& b = v[(i + 1) % 3];
      std::uint64_t& c = v[(i + 2) % 3];
      c ^= x[i % 8];
      a -= t1[Byte(c, 0)] ^ t2[Byte(c, 2)] ^ t3[Byte(c, 4)] ^ t4[Byte(c, 6)];
      b += t4[Byte(c, 1)] ^ t3[Byte(c, 3)] ^ t2[Byte(c, 5)] ^ t1[Byte(c, 7)];
      b *= kMultiplier;
    });
    state_[0] ^= v[0];
    state_[1] = v[1] - state_[1];
    state_[2] += v[2];
  }
  SecureFillObject(x, 0);
}

void Tiger::Final(std::uint8_t* digest) {
  PadLastBlock(0x01, 56);
  StoreLe64(buffer() + 56, bit_count_low());
  CompressLastBlock();
  for (int i = 0; i < 3; ++i) StoreLe64(digest + 8 * i, state_[i]);
  Wipe();
}

void Tiger::Wipe() {
  SecureFillObject(state_, 0);
  BlockHash::Wipe();
}

}  // namespace quillan
