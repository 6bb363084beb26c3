#include "algorithms/tea.h"

#include <cstring>
#include <iterator>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

namespace quillan {

namespace {

using tea_internal::kCycles;
using tea_internal::kDelta;
// kCycles x kDelta modulo 2^32: the sum after the last encryption cycle.
constexpr std::uint32_t kFinalSum = static_cast<std::uint32_t>(kDelta * kCycles);
static_assert(kFinalSum == 0xC6EF3720);

// The variant's half-round: the sum of the shifted word, the word masked with one key word,
// the right-shifted word masked with the running sum, and the other key word. Each cycle
// waits on the one before, so the sum is grouped to put as few steps as possible between v
// and the result.
inline std::uint32_t Mix(std::uint32_t v, std::uint32_t sum, std::uint32_t ka) {
  return ((v << 4) + (ka ^ v)) + ((v >> 5) ^ sum);
}

// One block as its two big-endian words, in place.
inline void EncryptWords(const std::uint32_t* k, std::uint32_t& x, std::uint32_t& y) {
  const std::uint32_t k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3];
  std::uint32_t sum = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    sum += kDelta;
    x = (x + k1) + Mix(y, sum, k0);
    y = (y + k3) + Mix(x, sum, k2);
  }
}

void EncryptOne(const std::uint32_t* k, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t x = LoadBe32(in);
  std::uint32_t y = LoadBe32(in + 4);
  EncryptWords(k, x, y);
  StoreBe32(out, x);
  StoreBe32(out + 4, y);
}

void DecryptOne(const std::uint32_t* k, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t x = LoadBe32(in);
  std::uint32_t y = LoadBe32(in + 4);
  const std::uint32_t k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3];
  std::uint32_t sum = kFinalSum;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    y = (y - k3) - Mix(x, sum, k2);
    x = (x - k1) - Mix(y, sum, k0);
    sum -= kDelta;
  }
  StoreBe32(out, x);
  StoreBe32(out + 4, y);
}

using BlocksFunction = void (*)(const std::uint32_t* k, bool encrypt, const std::uint8_t* in,
                                std::uint8_t* out, std::size_t count);

void RunPortable(const std::uint32_t* k, bool encrypt, const std::uint8_t* in,
                 std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (encrypt) {
      EncryptOne(k, in + 8 * i, out + 8 * i);
    } else {
      DecryptOne(k, in + 8 * i, out + 8 * i);
    }
  }
}

BlocksFunction PathFunction(tea_paths::Path path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case tea_paths::Path::kAvx2: return tea_internal::RunAvx2;
#endif
    default: return RunPortable;
  }
}

// The widest path this processor runs, found once.
BlocksFunction BestPath() {
  static const BlocksFunction best = [] {
    for (auto it = std::rbegin(tea_paths::kPaths); it != std::rend(tea_paths::kPaths); ++it) {
      if (tea_paths::Available(*it)) return PathFunction(*it);
    }
    return RunPortable;
  }();
  return best;
}

}  // namespace

namespace tea_paths {

bool Available(Path path) {
  switch (path) {
    case Path::kPortable: return true;
#if defined(__x86_64__) || defined(__i386__)
    case Path::kAvx2: return __builtin_cpu_supports("avx2");
#endif
    default: return false;
  }
}

void RunBlocks(const Tea& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  PathFunction(path)(cipher.k_, encrypt, in, out, count);
}

}  // namespace tea_paths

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

void Tea::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) { EncryptOne(k_, in, out); }

void Tea::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) { DecryptOne(k_, in, out); }

void Tea::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCbcEncrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& x, std::uint32_t& y) { EncryptWords(k_, x, y); });
}

void Tea::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCfb8Encrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& x, std::uint32_t& y) { EncryptWords(k_, x, y); });
}

void Tea::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  BestPath()(k_, true, in, out, count);
}

void Tea::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  BestPath()(k_, false, in, out, count);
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
