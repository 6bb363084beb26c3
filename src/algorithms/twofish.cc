#include "algorithms/twofish.h"

#include <bit>
#include <cstddef>
#include <iterator>
#include <cstring>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_cbc.h"

// The interleaved rounds are scalar work with a table lookup per byte; packing their
// arithmetic into vector registers would only add moves between the register files.
#if !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize")
#endif

namespace quillan {

namespace {

using twofish::kQ0;
using twofish::kQ1;

std::uint8_t Byte(std::uint32_t v, int n) { return static_cast<std::uint8_t>(v >> (8 * n)); }

// The permutation that h applies to byte j at stage A (256-bit keys only), B (192 and 256),
// C and D; stage E's is folded into the MDS tables.
const std::uint8_t* const kStageQ[4][4] = {
    {kQ1, kQ1, kQ0, kQ0},
    {kQ0, kQ1, kQ1, kQ0},
    {kQ0, kQ0, kQ0, kQ1},
    {kQ1, kQ0, kQ1, kQ1},
};

// Byte j of h's input through stages A..D with the key words l[0..k-1] (l[0] is XORed last).
std::uint8_t HByte(int j, std::uint8_t y, const std::uint32_t* l, int k) {
  if (k == 4) y = kStageQ[j][0][y] ^ Byte(l[3], j);
  if (k >= 3) y = kStageQ[j][1][y] ^ Byte(l[2], j);
  y = kStageQ[j][2][y] ^ Byte(l[1], j);
  return kStageQ[j][3][y] ^ Byte(l[0], j);
}

std::uint32_t H(const twofish::MdsTables& mds, std::uint32_t x, const std::uint32_t* l, int k) {
  std::uint32_t result = 0;
  for (int j = 0; j < 4; ++j) result ^= mds[j][HByte(j, Byte(x, j), l, k)];
  return result;
}

// Multiplication in GF(2^8) modulo x^8+x^6+x^3+x^2+1 (0x14d), the RS code's field.
std::uint8_t RsMultiply(std::uint8_t a, std::uint8_t b) {
  unsigned product = 0;
  unsigned x = a;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= x;
    x <<= 1;
    if (x & 0x100) x ^= 0x14d;
  }
  return static_cast<std::uint8_t>(product);
}

// The S-box key word made from eight key bytes by the RS matrix.
std::uint32_t RsWord(const std::uint8_t* m) {
  std::uint32_t word = 0;
  for (int r = 0; r < 4; ++r) {
    std::uint8_t s = 0;
    for (int c = 0; c < 8; ++c) s ^= RsMultiply(twofish::kRs[r][c], m[c]);
    word |= static_cast<std::uint32_t>(s) << (8 * r);
  }
  return word;
}

// The block after 49 rounds of the iterated test, per key length.
struct IteratedResult {
  std::uint32_t bits;
  const char* block;
};

constexpr IteratedResult kIteratedResults[] = {
    {128, "5d9d4eeffa9151575524f115815a12e0"},
    {192, "e75449212beef9f4a390bd860a640941"},
    {256, "37fe26ff1cf66175f5ddf4c33b97a205"},
};

constexpr int kIterations = 49;

}  // namespace

bool Twofish::KnownAnswerTest() const {
  Twofish cipher;
  bool ok = true;
  for (const IteratedResult& result : kIteratedResults) {
    std::uint8_t key[32] = {};
    std::uint8_t block[16] = {};
    for (int i = 0; i < kIterations; ++i) {
      cipher.Init(key, result.bits, nullptr);
      // The next key is the last two ciphertexts (three for 256 bits), newest first.
      if (result.bits == 192) std::memcpy(key + 16, key, 8);
      if (result.bits == 256) std::memcpy(key + 16, key, 16);
      std::memcpy(key, block, 16);
      cipher.EncryptECB(block, block);
      cipher.Wipe();
    }
    std::uint8_t expected[16];
    HexDecodeInto(result.block, expected);
    ok = std::memcmp(block, expected, sizeof(block)) == 0 && ok;
    SecureFillObject(key, 0);
  }
  return ok;
}

void Twofish::Wipe() {
  SecureFillObject(sbox_, 0xFF);
  SecureFillObject(sbox_bytes_, 0xFF);
  SecureFillObject(k_, 0xFF);
  BlockCipher128::Wipe();
}

void Twofish::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  std::uint8_t padded[32] = {};
  std::memcpy(padded, key, size_bits / 8);
  const int k = size_bits <= 128 ? 2 : size_bits <= 192 ? 3 : 4;  // 64-bit key words

  // Even and odd 32-bit key words for the subkeys, RS words (in reverse) for the S-boxes.
  std::uint32_t even[4], odd[4], s[4];
  for (int i = 0; i < k; ++i) {
    even[i] = LoadLe32(padded + 8 * i);
    odd[i] = LoadLe32(padded + 8 * i + 4);
    s[k - 1 - i] = RsWord(padded + 8 * i);
  }

  constexpr std::uint32_t kRho = 0x01010101;
  for (std::uint32_t i = 0; i < kSubkeyCount / 2; ++i) {
    const std::uint32_t a = H(mds_, 2 * i * kRho, even, k);
    const std::uint32_t b = std::rotl(H(mds_, (2 * i + 1) * kRho, odd, k), 8);
    k_[2 * i] = a + b;
    k_[2 * i + 1] = std::rotl(a + 2 * b, 9);
  }
  for (int j = 0; j < 4; ++j) {
    for (int x = 0; x < 256; ++x) {
      const std::uint8_t y = HByte(j, static_cast<std::uint8_t>(x), s, k);
      sbox_[j][x] = mds_[j][y];
      // The MDS tables apply h's last permutation (q1 for bytes 0 and 2, q0 for 1 and 3).
      sbox_bytes_[j][x] = (j % 2 == 0 ? kQ1 : kQ0)[y];
    }
  }

  SecureFillObject(padded, 0);
  SecureFillObject(even, 0);
  SecureFillObject(odd, 0);
  SecureFillObject(s, 0);
}

namespace {

// The table lookups of g on the word x and on x rotated left by 8 bits.
[[gnu::always_inline]] inline std::uint32_t G0(const std::uint32_t (*sbox)[256],
                                               std::uint32_t x) {
  return sbox[0][Byte(x, 0)] ^ sbox[1][Byte(x, 1)] ^ sbox[2][Byte(x, 2)] ^ sbox[3][Byte(x, 3)];
}

[[gnu::always_inline]] inline std::uint32_t G1(const std::uint32_t (*sbox)[256],
                                               std::uint32_t x) {
  return sbox[0][Byte(x, 3)] ^ sbox[1][Byte(x, 0)] ^ sbox[2][Byte(x, 1)] ^ sbox[3][Byte(x, 2)];
}

// N independent blocks with their rounds interleaved: one block's chain of lookups and
// additions leaves the load units idle, several keep them busy.
template <int N>
[[gnu::always_inline]] inline void EncryptLanes(const std::uint32_t* k,
                                                const std::uint32_t (*sbox)[256],
                                                const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a[N], b[N], c[N], d[N];
  for (int j = 0; j < N; ++j) {
    a[j] = LoadLe32(in + 16 * j) ^ k[0];
    b[j] = LoadLe32(in + 16 * j + 4) ^ k[1];
    c[j] = LoadLe32(in + 16 * j + 8) ^ k[2];
    d[j] = LoadLe32(in + 16 * j + 12) ^ k[3];
  }
  // Two rounds per pass; the halves trade places by renaming instead of swapping.
  for (int r = 0; r < 16; r += 2) {
    for (int j = 0; j < N; ++j) {
      const std::uint32_t t0 = G0(sbox, a[j]);
      const std::uint32_t t1 = G1(sbox, b[j]);
      c[j] = std::rotr(c[j] ^ (t0 + t1 + k[2 * r + 8]), 1);
      d[j] = std::rotl(d[j], 1) ^ (t0 + 2 * t1 + k[2 * r + 9]);
    }
    for (int j = 0; j < N; ++j) {
      const std::uint32_t t0 = G0(sbox, c[j]);
      const std::uint32_t t1 = G1(sbox, d[j]);
      a[j] = std::rotr(a[j] ^ (t0 + t1 + k[2 * r + 10]), 1);
      b[j] = std::rotl(b[j], 1) ^ (t0 + 2 * t1 + k[2 * r + 11]);
    }
  }
  // The last round's swap is undone: the output starts with c and d.
  for (int j = 0; j < N; ++j) {
    StoreLe32(out + 16 * j, c[j] ^ k[4]);
    StoreLe32(out + 16 * j + 4, d[j] ^ k[5]);
    StoreLe32(out + 16 * j + 8, a[j] ^ k[6]);
    StoreLe32(out + 16 * j + 12, b[j] ^ k[7]);
  }
}

template <int N>
[[gnu::always_inline]] inline void DecryptLanes(const std::uint32_t* k,
                                                const std::uint32_t (*sbox)[256],
                                                const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a[N], b[N], c[N], d[N];
  for (int j = 0; j < N; ++j) {
    c[j] = LoadLe32(in + 16 * j) ^ k[4];
    d[j] = LoadLe32(in + 16 * j + 4) ^ k[5];
    a[j] = LoadLe32(in + 16 * j + 8) ^ k[6];
    b[j] = LoadLe32(in + 16 * j + 12) ^ k[7];
  }
  for (int r = 14; r >= 0; r -= 2) {
    for (int j = 0; j < N; ++j) {
      const std::uint32_t t0 = G0(sbox, c[j]);
      const std::uint32_t t1 = G1(sbox, d[j]);
      a[j] = std::rotl(a[j], 1) ^ (t0 + t1 + k[2 * r + 10]);
      b[j] = std::rotr(b[j] ^ (t0 + 2 * t1 + k[2 * r + 11]), 1);
    }
    for (int j = 0; j < N; ++j) {
      const std::uint32_t t0 = G0(sbox, a[j]);
      const std::uint32_t t1 = G1(sbox, b[j]);
      c[j] = std::rotl(c[j], 1) ^ (t0 + t1 + k[2 * r + 8]);
      d[j] = std::rotr(d[j] ^ (t0 + 2 * t1 + k[2 * r + 9]), 1);
    }
  }
  for (int j = 0; j < N; ++j) {
    StoreLe32(out + 16 * j, a[j] ^ k[0]);
    StoreLe32(out + 16 * j + 4, b[j] ^ k[1]);
    StoreLe32(out + 16 * j + 8, c[j] ^ k[2]);
    StoreLe32(out + 16 * j + 12, d[j] ^ k[3]);
  }
}

// How many blocks the multi-block transform keeps in flight.
constexpr int kLanes = 4;

}  // namespace

void Twofish::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCbcEncrypt<16>(mutable_chain_value(), in, out, size,
                       [this](const std::uint8_t* from, std::uint8_t* to) {
                         EncryptLanes<1>(k_, sbox_, from, to);
                       });
}

void Twofish::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  EncryptLanes<1>(k_, sbox_, in, out);
}

void Twofish::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  DecryptLanes<1>(k_, sbox_, in, out);
}

namespace {

using twofish_internal::KeyTables;

using BlocksFunction = void (*)(const KeyTables& key, bool encrypt, const std::uint8_t* in,
                                std::uint8_t* out, std::size_t count);

void RunPortable(const KeyTables& key, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t count) {
  const std::uint32_t* k = key.subkeys;
  const std::uint32_t (*sbox)[256] = key.sbox;
  if (encrypt) {
    for (; count >= kLanes; count -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
      EncryptLanes<kLanes>(k, sbox, in, out);
    }
    for (; count > 0; --count, in += 16, out += 16) EncryptLanes<1>(k, sbox, in, out);
  } else {
    for (; count >= kLanes; count -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
      DecryptLanes<kLanes>(k, sbox, in, out);
    }
    for (; count > 0; --count, in += 16, out += 16) DecryptLanes<1>(k, sbox, in, out);
  }
}

BlocksFunction PathFunction(twofish_paths::Path path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case twofish_paths::Path::kAvx512: return twofish_internal::RunAvx512;
    case twofish_paths::Path::kAvx512Vbmi: return twofish_internal::RunAvx512Vbmi;
#endif
    default: return RunPortable;
  }
}

// The widest path this processor runs, found once.
BlocksFunction BestPath() {
  static const BlocksFunction best = [] {
    for (auto it = std::rbegin(twofish_paths::kPaths); it != std::rend(twofish_paths::kPaths);
         ++it) {
      if (twofish_paths::Available(*it)) return PathFunction(*it);
    }
    return RunPortable;
  }();
  return best;
}

}  // namespace

namespace twofish_paths {

bool Available(Path path) {
  switch (path) {
    case Path::kPortable: return true;
#if defined(__x86_64__) || defined(__i386__)
    case Path::kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    case Path::kAvx512Vbmi:
      return Available(Path::kAvx512) && __builtin_cpu_supports("avx512vbmi") &&
             __builtin_cpu_supports("gfni");
#endif
    default: return false;
  }
}

void RunBlocks(const Twofish& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  PathFunction(path)(cipher.Tables(), encrypt, in, out, count);
}

}  // namespace twofish_paths

twofish_internal::KeyTables Twofish::Tables() const { return {k_, sbox_, sbox_bytes_}; }

void Twofish::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  BestPath()(Tables(), true, in, out, count);
}

void Twofish::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  BestPath()(Tables(), false, in, out, count);
}

}  // namespace quillan
