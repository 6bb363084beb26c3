#include "algorithms/tea.h"

#include <cstring>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 32;
// kCycles x kDelta modulo 2^32: the sum after the last encryption cycle.
constexpr std::uint32_t kFinalSum = static_cast<std::uint32_t>(kDelta * kCycles);
static_assert(kFinalSum == 0xC6EF3720);

// The variant's half-round: the sum of the shifted word, the word masked with one key word,
// the right-shifted word masked with the running sum, and the other key word.
inline std::uint32_t Mix(std::uint32_t v, std::uint32_t sum, std::uint32_t ka, std::uint32_t kb) {
  return (v << 4) + (ka ^ v) + ((v >> 5) ^ sum) + kb;
}

}  // namespace

void Tea::Wipe() {
  SecureFillObject(k_, 0);
  BlockCipher64::Wipe();
}

void Tea::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  if (size_bits < 8) {
    // No key bytes at all: refused rather than keyed with an all-zero key by accident.
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  std::uint8_t padded[16] = {};
  std::memcpy(padded, key, size_bits / 8);
  for (int i = 0; i < 4; ++i) k_[i] = LoadBe32(padded + 4 * i);
  SecureFillObject(padded, 0);
}

void Tea::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t x = LoadBe32(in);
  std::uint32_t y = LoadBe32(in + 4);
  const std::uint32_t k0 = k_[0], k1 = k_[1], k2 = k_[2], k3 = k_[3];
  std::uint32_t sum = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    sum += kDelta;
    x += Mix(y, sum, k0, k1);
    y += Mix(x, sum, k2, k3);
  }
  StoreBe32(out, x);
  StoreBe32(out + 4, y);
}

void Tea::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t x = LoadBe32(in);
  std::uint32_t y = LoadBe32(in + 4);
  const std::uint32_t k0 = k_[0], k1 = k_[1], k2 = k_[2], k3 = k_[3];
  std::uint32_t sum = kFinalSum;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    y -= Mix(x, sum, k2, k3);
    x -= Mix(y, sum, k0, k1);
    sum -= kDelta;
  }
  StoreBe32(out, x);
  StoreBe32(out + 4, y);
}

bool Tea::KnownAnswerTest() const {
  static constexpr std::uint8_t kKey[16] = {0x78, 0x56, 0x34, 0x12, 0xf0, 0xde, 0xbc, 0x9a,
                                            0xa9, 0xcb, 0xed, 0x0f, 0x21, 0x43, 0x65, 0x87};
  static constexpr std::uint8_t kPlain[8] = {0x78, 0x56, 0x34, 0x12, 0xf0, 0xde, 0xbc, 0x9a};
  static constexpr std::uint8_t kCipher[8] = {0x59, 0x4c, 0x92, 0x17, 0x5b, 0x8a, 0x61, 0xa1};
  Tea cipher;
  return CheckBlockVector(cipher, kKey, 128, kPlain, kCipher);
}

}  // namespace quillan
