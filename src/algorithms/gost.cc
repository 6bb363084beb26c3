#include "algorithms/gost.h"

#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

namespace quillan {

// The S-box set of the GOST R 34.11-94 test parameters.
constexpr std::uint8_t gost_internal::kSbox[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

namespace {

using gost_internal::kSbox;

// The substitution and the 11-bit rotation folded into one table per input byte: the round
// function is the XOR of four look-ups.
using SubstitutionTables = std::array<std::array<std::uint32_t, 256>, 4>;

constexpr SubstitutionTables kTables = [] {
  SubstitutionTables t{};
  for (int byte = 0; byte < 4; ++byte) {
    for (int v = 0; v < 256; ++v) {
      const std::uint32_t s =
          std::uint32_t{kSbox[2 * byte + 1][v >> 4]} << 4 | kSbox[2 * byte][v & 15];
      t[byte][v] = std::rotl(s << (8 * byte), 11);
    }
  }
  return t;
}();

// Paired so that the look-ups meet in two steps, not three.
inline std::uint32_t F(std::uint32_t x) {
  return (kTables[0][x & 0xff] ^ kTables[1][(x >> 8) & 0xff]) ^
         (kTables[2][(x >> 16) & 0xff] ^ kTables[3][x >> 24]);
}

// Eight rounds with the key words in ascending (K0..K7) or descending (K7..K0) order.
inline void Ascending(std::uint32_t& a, std::uint32_t& b, const std::uint32_t k[8]) {
  for (int i = 0; i < 8; i += 2) {
    b ^= F(a + k[i]);
    a ^= F(b + k[i + 1]);
  }
}

inline void Descending(std::uint32_t& a, std::uint32_t& b, const std::uint32_t k[8]) {
  for (int i = 7; i > 0; i -= 2) {
    b ^= F(a + k[i]);
    a ^= F(b + k[i - 1]);
  }
}

// One block as its two little-endian words, left as the words of the ciphertext (the halves
// exchanged).
inline void EncryptWords(std::uint32_t& a, std::uint32_t& b, const std::uint32_t k[8]) {
  std::uint32_t x = a;
  std::uint32_t y = b;
  Ascending(x, y, k);
  Ascending(x, y, k);
  Ascending(x, y, k);
  Descending(x, y, k);
  a = y;
  b = x;
}

// The 32 round keys in the order the rounds take them: K0..K7 three times and K7..K0 once to
// encrypt; decryption is the same rounds with the order reversed.
void RoundKeys(const std::uint32_t k[8], bool encrypt, std::uint32_t round_keys[32]) {
  for (int r = 0; r < 32; ++r) {
    const int i = r < 24 ? r % 8 : 7 - r % 8;
    round_keys[encrypt ? r : 31 - r] = k[i];
  }
}

// kBlocks blocks side by side, so that their independent look-ups overlap.
template <int kBlocks>
// GCC's vectoriser would pack the blocks' words into vector lanes and unpack them again for
// every table look-up; the interleaving is meant for the scalar units.
[[gnu::optimize("no-tree-vectorize")]]
void Transform(const std::uint32_t* round_keys, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a[kBlocks], b[kBlocks];
  #pragma GCC unroll 4
  for (int i = 0; i < kBlocks; ++i) {
    a[i] = LoadLe32(in + 8 * i);
    b[i] = LoadLe32(in + 8 * i + 4);
  }
  for (int r = 0; r < 32; r += 2) {
    #pragma GCC unroll 4
    for (int i = 0; i < kBlocks; ++i) b[i] ^= F(a[i] + round_keys[r]);
    #pragma GCC unroll 4
    for (int i = 0; i < kBlocks; ++i) a[i] ^= F(b[i] + round_keys[r + 1]);
  }
  #pragma GCC unroll 4
  for (int i = 0; i < kBlocks; ++i) {
    StoreLe32(out + 8 * i, b[i]);
    StoreLe32(out + 8 * i + 4, a[i]);
  }
}

void RunPortable(const std::uint32_t* round_keys, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t count) {
  for (; count >= 4; count -= 4, in += 32, out += 32) Transform<4>(round_keys, in, out);
  for (; count > 0; --count, in += 8, out += 8) Transform<1>(round_keys, in, out);
}

using BlocksFunction = void (*)(const std::uint32_t* round_keys, const std::uint8_t* in,
                                std::uint8_t* out, std::size_t count);

BlocksFunction PathFunction(gost_paths::Path path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case gost_paths::Path::kAvx512Vbmi: return gost_internal::RunAvx512Vbmi;
#endif
    default: return RunPortable;
  }
}

// The widest path this processor runs, found once.
BlocksFunction BestPath() {
  static const BlocksFunction best = [] {
    for (auto it = std::rbegin(gost_paths::kPaths); it != std::rend(gost_paths::kPaths); ++it) {
      if (gost_paths::Available(*it)) return PathFunction(*it);
    }
    return RunPortable;
  }();
  return best;
}

void RunWithKeys(BlocksFunction run, const std::uint32_t k[8], bool encrypt,
                 const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  std::uint32_t round_keys[32];
  RoundKeys(k, encrypt, round_keys);
  run(round_keys, in, out, count);
  SecureFillObject(round_keys, 0);
}

}  // namespace

namespace gost_paths {

bool Available(Path path) {
  switch (path) {
    case Path::kPortable: return true;
#if defined(__x86_64__) || defined(__i386__)
    case Path::kAvx512Vbmi:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vbmi");
#endif
    default: return false;
  }
}

void RunBlocks(const Gost& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  RunWithKeys(PathFunction(path), cipher.k_, encrypt, in, out, count);
}

}  // namespace gost_paths

void Gost::Wipe() {
  SecureFillObject(k_, 0);
  BlockCipher64::Wipe();
}

void Gost::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  if (size_bits < 8) {
    // No key bytes at all: refused rather than keyed with an all-zero key by accident.
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  std::uint8_t padded[32] = {};
  std::memcpy(padded, key, size_bits / 8);
  for (int i = 0; i < 8; ++i) k_[i] = LoadLe32(padded + 4 * i);
  SecureFillObject(padded, 0);
}

void Gost::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a = LoadLe32(in);
  std::uint32_t b = LoadLe32(in + 4);
  EncryptWords(a, b, k_);
  StoreLe32(out, a);
  StoreLe32(out + 4, b);
}

void Gost::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a = LoadLe32(in);
  std::uint32_t b = LoadLe32(in + 4);
  Ascending(a, b, k_);
  Descending(a, b, k_);
  Descending(a, b, k_);
  Descending(a, b, k_);
  StoreLe32(out, b);
  StoreLe32(out + 4, a);
}

void Gost::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCbcEncrypt64<WordOrder::kLittleEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& a, std::uint32_t& b) { EncryptWords(a, b, k_); });
}

void Gost::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCfb8Encrypt64<WordOrder::kLittleEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& a, std::uint32_t& b) { EncryptWords(a, b, k_); });
}

void Gost::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunWithKeys(BestPath(), k_, true, in, out, count);
}

void Gost::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunWithKeys(BestPath(), k_, false, in, out, count);
}

bool Gost::KnownAnswerTest() const {
  static constexpr BlockVector kVectors[] = {
      {{0xbe, 0x5e, 0xc2, 0x00, 0x6c, 0xff, 0x9d, 0xcf,
        0x52, 0x35, 0x49, 0x59, 0xf1, 0xff, 0x0c, 0xbf,
        0xe9, 0x50, 0x61, 0xb5, 0xa6, 0x48, 0xc1, 0x03,
        0x87, 0x06, 0x9c, 0x25, 0x99, 0x7c, 0x06, 0x72},
       256,
       {0x0d, 0xf8, 0x28, 0x02, 0xb7, 0x41, 0xa2, 0x92},
       {0x07, 0xf9, 0x02, 0x7d, 0xf7, 0xf7, 0xdf, 0x89}},
      {{0xb3, 0x85, 0x27, 0x2a, 0xc8, 0xd7, 0x2a, 0x5a,
        0x8b, 0x34, 0x4b, 0xc8, 0x03, 0x63, 0xac, 0x4d,
        0x09, 0xbf, 0x58, 0xf4, 0x1f, 0x54, 0x06, 0x24,
        0xcb, 0xcb, 0x8f, 0xdc, 0xf5, 0x53, 0x07, 0xd7},
       256,
       {0x13, 0x54, 0xee, 0x9c, 0x0a, 0x11, 0xcd, 0x4c},
       {0x4f, 0xb5, 0x05, 0x36, 0xf9, 0x60, 0xa7, 0xb1}},
  };
  Gost cipher;
  return CheckBlockVectors(cipher, kVectors);
}

}  // namespace quillan
