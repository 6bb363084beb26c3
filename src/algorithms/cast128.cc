#include "algorithms/cast128.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "algorithms/cast128_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

// The interleaved rounds are scalar work with a table lookup per byte; packing their
// arithmetic into vector registers would only add moves between the register files.
#if !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize")
#endif

namespace quillan {

namespace {

const auto& kS1 = kCast128S[0];
const auto& kS2 = kCast128S[1];
const auto& kS3 = kCast128S[2];
const auto& kS4 = kCast128S[3];
const auto& kS5 = kCast128S[4];
const auto& kS6 = kCast128S[5];
const auto& kS7 = kCast128S[6];
const auto& kS8 = kCast128S[7];

// The three round function types. kr is the round's rotation plus 8 (see ExpandKey), so the
// rotated value j holds I turned by a byte: S1 and S2, which the round combines first, are
// indexed by j's lowest and highest bytes, each one instruction away from j, and the
// extraction of the middle bytes for S3 and S4 overlaps the first lookups.
[[gnu::always_inline]] inline std::uint32_t F1(std::uint32_t d, std::uint32_t km,
                                                 std::uint32_t kr) {
  const std::uint32_t j = std::rotl(km + d, static_cast<int>(kr));
  return ((kS1[j & 0xFF] ^ kS2[j >> 24]) - kS3[(j >> 16) & 0xFF]) + kS4[(j >> 8) & 0xFF];
}

[[gnu::always_inline]] inline std::uint32_t F2(std::uint32_t d, std::uint32_t km,
                                                 std::uint32_t kr) {
  const std::uint32_t j = std::rotl(km ^ d, static_cast<int>(kr));
  return ((kS1[j & 0xFF] - kS2[j >> 24]) + kS3[(j >> 16) & 0xFF]) ^ kS4[(j >> 8) & 0xFF];
}

[[gnu::always_inline]] inline std::uint32_t F3(std::uint32_t d, std::uint32_t km,
                                                 std::uint32_t kr) {
  const std::uint32_t j = std::rotl(km - d, static_cast<int>(kr));
  return ((kS1[j & 0xFF] + kS2[j >> 24]) ^ kS3[(j >> 16) & 0xFF]) - kS4[(j >> 8) & 0xFF];
}

// Byte n (0 = most significant of word 0) of a 16-byte value held as four big-endian words.
inline std::uint32_t ByteOf(const std::uint32_t* w, int n) {
  return (w[n >> 2] >> (24 - 8 * (n & 3))) & 0xFF;
}

// One pass of RFC 2144's key schedule: z from x, four subkeys, x from z, four subkeys, and
// the same again; writes 16 subkeys.
void SchedulePass(std::uint32_t* x, std::uint32_t* z, std::uint32_t* k) {
  auto X = [&](int n) { return ByteOf(x, n); };
  auto Z = [&](int n) { return ByteOf(z, n); };
  for (int half = 0; half < 2; ++half, k += 8) {
    z[0] = x[0] ^ kS5[X(0xD)] ^ kS6[X(0xF)] ^ kS7[X(0xC)] ^ kS8[X(0xE)] ^ kS7[X(0x8)];
    z[1] = x[2] ^ kS5[Z(0x0)] ^ kS6[Z(0x2)] ^ kS7[Z(0x1)] ^ kS8[Z(0x3)] ^ kS8[X(0xA)];
    z[2] = x[3] ^ kS5[Z(0x7)] ^ kS6[Z(0x6)] ^ kS7[Z(0x5)] ^ kS8[Z(0x4)] ^ kS5[X(0x9)];
    z[3] = x[1] ^ kS5[Z(0xA)] ^ kS6[Z(0x9)] ^ kS7[Z(0xB)] ^ kS8[Z(0x8)] ^ kS6[X(0xB)];
    if (half == 0) {
      k[0] = kS5[Z(0x8)] ^ kS6[Z(0x9)] ^ kS7[Z(0x7)] ^ kS8[Z(0x6)] ^ kS5[Z(0x2)];
      k[1] = kS5[Z(0xA)] ^ kS6[Z(0xB)] ^ kS7[Z(0x5)] ^ kS8[Z(0x4)] ^ kS6[Z(0x6)];
      k[2] = kS5[Z(0xC)] ^ kS6[Z(0xD)] ^ kS7[Z(0x3)] ^ kS8[Z(0x2)] ^ kS7[Z(0x9)];
      k[3] = kS5[Z(0xE)] ^ kS6[Z(0xF)] ^ kS7[Z(0x1)] ^ kS8[Z(0x0)] ^ kS8[Z(0xC)];
    } else {
      k[0] = kS5[Z(0x3)] ^ kS6[Z(0x2)] ^ kS7[Z(0xC)] ^ kS8[Z(0xD)] ^ kS5[Z(0x9)];
      k[1] = kS5[Z(0x1)] ^ kS6[Z(0x0)] ^ kS7[Z(0xE)] ^ kS8[Z(0xF)] ^ kS6[Z(0xC)];
      k[2] = kS5[Z(0x7)] ^ kS6[Z(0x6)] ^ kS7[Z(0x8)] ^ kS8[Z(0x9)] ^ kS7[Z(0x2)];
      k[3] = kS5[Z(0x5)] ^ kS6[Z(0x4)] ^ kS7[Z(0xA)] ^ kS8[Z(0xB)] ^ kS8[Z(0x6)];
    }
    x[0] = z[2] ^ kS5[Z(0x5)] ^ kS6[Z(0x7)] ^ kS7[Z(0x4)] ^ kS8[Z(0x6)] ^ kS7[Z(0x0)];
    x[1] = z[0] ^ kS5[X(0x0)] ^ kS6[X(0x2)] ^ kS7[X(0x1)] ^ kS8[X(0x3)] ^ kS8[Z(0x2)];
    x[2] = z[1] ^ kS5[X(0x7)] ^ kS6[X(0x6)] ^ kS7[X(0x5)] ^ kS8[X(0x4)] ^ kS5[Z(0x1)];
    x[3] = z[3] ^ kS5[X(0xA)] ^ kS6[X(0x9)] ^ kS7[X(0xB)] ^ kS8[X(0x8)] ^ kS6[Z(0x3)];
    if (half == 0) {
      k[4] = kS5[X(0x3)] ^ kS6[X(0x2)] ^ kS7[X(0xC)] ^ kS8[X(0xD)] ^ kS5[X(0x8)];
      k[5] = kS5[X(0x1)] ^ kS6[X(0x0)] ^ kS7[X(0xE)] ^ kS8[X(0xF)] ^ kS6[X(0xD)];
      k[6] = kS5[X(0x7)] ^ kS6[X(0x6)] ^ kS7[X(0x8)] ^ kS8[X(0x9)] ^ kS7[X(0x3)];
      k[7] = kS5[X(0x5)] ^ kS6[X(0x4)] ^ kS7[X(0xA)] ^ kS8[X(0xB)] ^ kS8[X(0x7)];
    } else {
      k[4] = kS5[X(0x8)] ^ kS6[X(0x9)] ^ kS7[X(0x7)] ^ kS8[X(0x6)] ^ kS5[X(0x3)];
      k[5] = kS5[X(0xA)] ^ kS6[X(0xB)] ^ kS7[X(0x5)] ^ kS8[X(0x4)] ^ kS6[X(0x7)];
      k[6] = kS5[X(0xC)] ^ kS6[X(0xD)] ^ kS7[X(0x3)] ^ kS8[X(0x2)] ^ kS7[X(0x8)];
      k[7] = kS5[X(0xE)] ^ kS6[X(0xF)] ^ kS7[X(0x1)] ^ kS8[X(0x0)] ^ kS8[X(0xD)];
    }
  }
}

}  // namespace

bool Cast128::KnownAnswerTest() const {
  static constexpr std::uint8_t kKey[16] = {0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78,
                                            0x23, 0x45, 0x67, 0x89, 0x34, 0x56, 0x78, 0x9a};
  static constexpr std::uint8_t kPlain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  struct Vector {
    std::uint32_t key_bits;
    std::uint8_t cipher[8];
  };
  static constexpr Vector kVectors[] = {
      {128, {0x23, 0x8b, 0x4f, 0xe5, 0x84, 0x7e, 0x44, 0xb2}},
      {80, {0xeb, 0x6a, 0x71, 0x1a, 0x2c, 0x02, 0x27, 0x1b}},
      {40, {0x7a, 0xc8, 0x16, 0xd1, 0x6e, 0x9b, 0x30, 0x2e}},
  };
  Cast128 cipher;
  bool ok = true;
  for (const auto& v : kVectors) {
    ok = CheckBlockVector(cipher, kKey, v.key_bits, kPlain, v.cipher) && ok;
  }
  return ok;
}

void Cast128::Wipe() {
  SecureFillObject(subkeys_, 0xFF);
  BlockCipher64::Wipe();
}

void Cast128::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  const std::size_t length = size_bits / 8;
  if (length == 0) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  // The round count follows the key as given, before padding.
  rounds_ = length <= 10 ? 12 : 16;
  std::uint8_t padded[16] = {};
  std::memcpy(padded, key, length);
  std::uint32_t x[4];
  for (int i = 0; i < 4; ++i) x[i] = LoadBe32(padded + 4 * i);
  std::uint32_t z[4];
  SchedulePass(x, z, subkeys_);
  SchedulePass(x, z, subkeys_ + 16);
  // Only the low five bits of a rotation subkey count; the round functions take them with
  // the extra byte turn built in.
  for (int i = 16; i < 32; ++i) subkeys_[i] = (subkeys_[i] + 8) & 31;
  SecureFillObject(padded, 0);
  SecureFillObject(x, 0);
  SecureFillObject(z, 0);
}

namespace {

// How many blocks the multi-block transform keeps in flight.
constexpr int kLanes = 4;

// The rounds on the halves of N independent blocks, each round applied to all of them before
// the next, so that one block's lookups overlap the dependency chains of the others; the
// result's halves are r, l in that order. Round types run 1, 2, 3 repeating; each group of
// three ends with the halves exchanged, so an even number of groups leaves them in place for
// rounds 13..16 of long keys.
template <int N>
[[gnu::always_inline]] inline void EncryptRounds(const std::uint32_t* km, const std::uint32_t* kr,
                                                 bool long_key, std::uint32_t* l,
                                                 std::uint32_t* r) {
#pragma GCC unroll 4
  for (int i = 0; i < 12; i += 3) {
    for (int j = 0; j < N; ++j) l[j] ^= F1(r[j], km[i], kr[i]);
    for (int j = 0; j < N; ++j) r[j] ^= F2(l[j], km[i + 1], kr[i + 1]);
    for (int j = 0; j < N; ++j) l[j] ^= F3(r[j], km[i + 2], kr[i + 2]);
    for (int j = 0; j < N; ++j) std::swap(l[j], r[j]);
  }
  if (long_key) {
    for (int j = 0; j < N; ++j) l[j] ^= F1(r[j], km[12], kr[12]);
    for (int j = 0; j < N; ++j) r[j] ^= F2(l[j], km[13], kr[13]);
    for (int j = 0; j < N; ++j) l[j] ^= F3(r[j], km[14], kr[14]);
    for (int j = 0; j < N; ++j) r[j] ^= F1(l[j], km[15], kr[15]);
  }
}

// The same rounds backwards.
template <int N>
[[gnu::always_inline]] inline void DecryptRounds(const std::uint32_t* km, const std::uint32_t* kr,
                                                 bool long_key, std::uint32_t* l,
                                                 std::uint32_t* r) {
  if (long_key) {
    for (int j = 0; j < N; ++j) l[j] ^= F1(r[j], km[15], kr[15]);
    for (int j = 0; j < N; ++j) r[j] ^= F3(l[j], km[14], kr[14]);
    for (int j = 0; j < N; ++j) l[j] ^= F2(r[j], km[13], kr[13]);
    for (int j = 0; j < N; ++j) r[j] ^= F1(l[j], km[12], kr[12]);
  }
#pragma GCC unroll 4
  for (int i = 9; i >= 0; i -= 3) {
    for (int j = 0; j < N; ++j) l[j] ^= F3(r[j], km[i + 2], kr[i + 2]);
    for (int j = 0; j < N; ++j) r[j] ^= F2(l[j], km[i + 1], kr[i + 1]);
    for (int j = 0; j < N; ++j) l[j] ^= F1(r[j], km[i], kr[i]);
    for (int j = 0; j < N; ++j) std::swap(l[j], r[j]);
  }
}

// N blocks from in to out (which may be the same).
template <int N, bool kEncrypt>
[[gnu::always_inline]] inline void CryptLanes(const std::uint32_t* km, const std::uint32_t* kr,
                                              bool long_key, const std::uint8_t* in,
                                              std::uint8_t* out) {
  std::uint32_t l[N], r[N];
  for (int j = 0; j < N; ++j) {
    l[j] = LoadBe32(in + 8 * j);
    r[j] = LoadBe32(in + 8 * j + 4);
  }
  if constexpr (kEncrypt) {
    EncryptRounds<N>(km, kr, long_key, l, r);
  } else {
    DecryptRounds<N>(km, kr, long_key, l, r);
  }
  for (int j = 0; j < N; ++j) {
    StoreBe32(out + 8 * j, r[j]);
    StoreBe32(out + 8 * j + 4, l[j]);
  }
}

template <int N>
[[gnu::always_inline]] inline void EncryptLanes(const std::uint32_t* km, const std::uint32_t* kr,
                                                bool long_key, const std::uint8_t* in,
                                                std::uint8_t* out) {
  CryptLanes<N, true>(km, kr, long_key, in, out);
}

template <int N>
[[gnu::always_inline]] inline void DecryptLanes(const std::uint32_t* km, const std::uint32_t* kr,
                                                bool long_key, const std::uint8_t* in,
                                                std::uint8_t* out) {
  CryptLanes<N, false>(km, kr, long_key, in, out);
}

}  // namespace

void Cast128::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  EncryptLanes<1>(subkeys_, subkeys_ + 16, rounds_ == 16, in, out);
}

void Cast128::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  DecryptLanes<1>(subkeys_, subkeys_ + 16, rounds_ == 16, in, out);
}

// The serial modes on the two big-endian words of a block, with the key length fixed for the
// whole call so that the loop carries no test of it.
template <typename Mode>
[[gnu::always_inline]] inline void Cast128::RunSerial(Mode&& mode) {
  const auto run = [&](auto long_key) {
    mode([this, long_key](std::uint32_t& w0, std::uint32_t& w1) {
      std::uint32_t l[1] = {w0};
      std::uint32_t r[1] = {w1};
      EncryptRounds<1>(subkeys_, subkeys_ + 16, long_key, l, r);
      w0 = r[0];
      w1 = l[0];
    });
  };
  if (rounds_ == 16) {
    run(std::true_type{});
  } else {
    run(std::false_type{});
  }
}

void Cast128::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  RunSerial([&](auto&& encrypt) {
    SerialCbcEncrypt64<WordOrder::kBigEndian>(mutable_chain_value(), in, out, size, encrypt);
  });
}

void Cast128::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  RunSerial([&](auto&& encrypt) {
    SerialCfb8Encrypt64<WordOrder::kBigEndian>(mutable_chain_value(), in, out, size, encrypt);
  });
}

void Cast128::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  const bool long_key = rounds_ == 16;
  for (; count >= kLanes; count -= kLanes, in += 8 * kLanes, out += 8 * kLanes) {
    EncryptLanes<kLanes>(subkeys_, subkeys_ + 16, long_key, in, out);
  }
  for (; count > 0; --count, in += 8, out += 8) {
    EncryptLanes<1>(subkeys_, subkeys_ + 16, long_key, in, out);
  }
}

void Cast128::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  const bool long_key = rounds_ == 16;
  for (; count >= kLanes; count -= kLanes, in += 8 * kLanes, out += 8 * kLanes) {
    DecryptLanes<kLanes>(subkeys_, subkeys_ + 16, long_key, in, out);
  }
  for (; count > 0; --count, in += 8, out += 8) {
    DecryptLanes<1>(subkeys_, subkeys_ + 16, long_key, in, out);
  }
}

}  // namespace quillan
