#include "algorithms/des.h"

#include <bit>
#include <cstring>

#include "algorithms/des_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

// Exchanges the bits of b selected by mask with the bits of a selected by mask << shift.
inline void SwapBits(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask) {
  const std::uint32_t t = ((a >> shift) ^ b) & mask;
  b ^= t;
  a ^= t << shift;
}

// IP and its inverse as sequences of bit-group exchanges between the halves (equal to the
// standard's bit tables, far cheaper than 64 single-bit moves).
inline void InitialPermutation(std::uint32_t& l, std::uint32_t& r) {
  SwapBits(l, r, 4, 0x0F0F0F0F);
  SwapBits(l, r, 16, 0x0000FFFF);
  SwapBits(r, l, 2, 0x33333333);
  SwapBits(r, l, 8, 0x00FF00FF);
  SwapBits(l, r, 1, 0x55555555);
}

inline void FinalPermutation(std::uint32_t& l, std::uint32_t& r) {
  SwapBits(l, r, 1, 0x55555555);
  SwapBits(r, l, 8, 0x00FF00FF);
  SwapBits(r, l, 2, 0x33333333);
  SwapBits(l, r, 16, 0x0000FFFF);
  SwapBits(l, r, 4, 0x0F0F0F0F);
}

// The cipher function f. The expansion E takes its 6-bit groups 0, 2, 4, 6 from R rotated
// right by 3 and groups 1, 3, 5, 7 from R rotated right by 7, one group per byte; the two
// subkey words of a round hold the matching key bits in the same places.
inline std::uint32_t F(std::uint32_t r, std::uint32_t ka, std::uint32_t kb) {
  const auto& sp = kDesSpBoxes;
  const std::uint32_t a = std::rotr(r, 3) ^ ka;
  const std::uint32_t b = std::rotr(r, 7) ^ kb;
  return sp[0][(a >> 24) & 0x3F] ^ sp[2][(a >> 16) & 0x3F] ^ sp[4][(a >> 8) & 0x3F] ^
         sp[6][a & 0x3F] ^ sp[7][(b >> 24) & 0x3F] ^ sp[1][(b >> 16) & 0x3F] ^
         sp[3][(b >> 8) & 0x3F] ^ sp[5][b & 0x3F];
}

// Sixteen rounds on the permuted halves; leaves them exchanged (R16, L16), which is both the
// input of the final permutation and the permuted input of a following DES stage.
template <bool kDecrypt>
inline void Rounds(std::uint32_t& left, std::uint32_t& right, const std::uint32_t* k) {
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int round = 0; round < 16; round += 2) {
    const int i = kDecrypt ? 30 - 2 * round : 2 * round;
    const int j = kDecrypt ? i - 2 : i + 2;
    l ^= F(r, k[i], k[i + 1]);
    r ^= F(l, k[j], k[j + 1]);
  }
  left = r;
  right = l;
}

}  // namespace

void CustomDes::ScheduleKey(const std::uint8_t* key, std::uint32_t* subkeys) {
  std::uint64_t k = 0;
  for (int i = 0; i < 8; ++i) k = k << 8 | key[i];
  std::uint32_t c = 0;
  std::uint32_t d = 0;
  for (int i = 0; i < 28; ++i) {
    c = c << 1 | static_cast<std::uint32_t>((k >> (64 - kDesPc1[i])) & 1);
    d = d << 1 | static_cast<std::uint32_t>((k >> (64 - kDesPc1[i + 28])) & 1);
  }
  for (int round = 0; round < 16; ++round) {
    const int s = kDesShifts[round];
    c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
    d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
    const std::uint64_t cd = static_cast<std::uint64_t>(c) << 28 | d;
    std::uint32_t group[8] = {};
    for (int bit = 0; bit < 48; ++bit) {
      const auto value = static_cast<std::uint32_t>((cd >> (56 - kDesPc2[bit])) & 1);
      group[bit / 6] = group[bit / 6] << 1 | value;
    }
    subkeys[2 * round] = group[0] << 24 | group[2] << 16 | group[4] << 8 | group[6];
    subkeys[2 * round + 1] = group[7] << 24 | group[1] << 16 | group[3] << 8 | group[5];
    SecureFillObject(group, 0);
  }
  SecureFillObject(k, 0);
  SecureFillObject(c, 0);
  SecureFillObject(d, 0);
}

void CustomDes::EncryptWithTable(const std::uint32_t* subkeys, const std::uint8_t* in,
                                 std::uint8_t* out) {
  std::uint32_t l = LoadBe32(in);
  std::uint32_t r = LoadBe32(in + 4);
  InitialPermutation(l, r);
  Rounds<false>(l, r, subkeys);
  FinalPermutation(l, r);
  StoreBe32(out, l);
  StoreBe32(out + 4, r);
}

void CustomDes::DecryptWithTable(const std::uint32_t* subkeys, const std::uint8_t* in,
                                 std::uint8_t* out) {
  std::uint32_t l = LoadBe32(in);
  std::uint32_t r = LoadBe32(in + 4);
  InitialPermutation(l, r);
  Rounds<true>(l, r, subkeys);
  FinalPermutation(l, r);
  StoreBe32(out, l);
  StoreBe32(out + 4, r);
}

void CustomDes::EncryptEde(const std::uint32_t* k1, const std::uint32_t* k2,
                           const std::uint32_t* k3, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t l = LoadBe32(in);
  std::uint32_t r = LoadBe32(in + 4);
  InitialPermutation(l, r);
  Rounds<false>(l, r, k1);
  Rounds<true>(l, r, k2);
  Rounds<false>(l, r, k3);
  FinalPermutation(l, r);
  StoreBe32(out, l);
  StoreBe32(out + 4, r);
}

void CustomDes::DecryptEde(const std::uint32_t* k1, const std::uint32_t* k2,
                           const std::uint32_t* k3, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t l = LoadBe32(in);
  std::uint32_t r = LoadBe32(in + 4);
  InitialPermutation(l, r);
  Rounds<true>(l, r, k3);
  Rounds<false>(l, r, k2);
  Rounds<true>(l, r, k1);
  FinalPermutation(l, r);
  StoreBe32(out, l);
  StoreBe32(out + 4, r);
}

void CustomDes::RefuseEmptyKey(std::uint32_t size_bits) {
  if (size_bits < 8) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
}

bool Des::KnownAnswerTest() const {
  static constexpr BlockVector kVectors[] = {
      {{0x01, 0x70, 0xf1, 0x75, 0x46, 0x8f, 0xb5, 0xe6},
       64,
       {0x07, 0x56, 0xd8, 0xe0, 0x77, 0x47, 0x61, 0xd2},
       {0x0c, 0xd3, 0xda, 0x02, 0x00, 0x21, 0xdc, 0x09}},
      {{0x02, 0x58, 0x16, 0x16, 0x46, 0x29, 0xb0, 0x07},
       64,
       {0x48, 0x0d, 0x39, 0x00, 0x6e, 0xe7, 0x62, 0xf2},
       {0xa1, 0xf9, 0x91, 0x55, 0x41, 0x02, 0x0b, 0x56}},
  };
  Des cipher;
  return CheckBlockVectors(cipher, kVectors);
}

void Des::Wipe() {
  SecureFillObject(subkeys_, 0);
  CustomDes::Wipe();
}

void Des::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  RefuseEmptyKey(size_bits);
  std::uint8_t padded[8] = {};
  std::memcpy(padded, key, size_bits / 8);
  ScheduleKey(padded, subkeys_);
  SecureFillObject(padded, 0);
}

void Des::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  EncryptWithTable(subkeys_, in, out);
}

void Des::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  DecryptWithTable(subkeys_, in, out);
}

bool TripleDes::KnownAnswerTest() const {
  static constexpr std::uint8_t kKey[24] = {
      0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xfe, 0xdc, 0xba, 0x98,
      0x76, 0x54, 0x32, 0x10, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67};
  static constexpr std::uint8_t kPlain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xe7};
  static constexpr std::uint8_t kCipher[8] = {0xde, 0x0b, 0x7c, 0x06, 0xae, 0x5e, 0x0e, 0xd5};
  TripleDes cipher;
  return CheckBlockVector(cipher, kKey, 192, kPlain, kCipher);
}

void TripleDes::Wipe() {
  SecureFillObject(k1_, 0);
  SecureFillObject(k2_, 0);
  SecureFillObject(k3_, 0);
  CustomDes::Wipe();
}

void TripleDes::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  RefuseEmptyKey(size_bits);
  std::uint8_t padded[24] = {};
  std::memcpy(padded, key, size_bits / 8);
  ScheduleKey(padded, k1_);
  ScheduleKey(padded + 8, k2_);
  if (size_bits > 128) {
    ScheduleKey(padded + 16, k3_);
  } else {
    std::memcpy(k3_, k1_, sizeof(k3_));
  }
  SecureFillObject(padded, 0);
}

void TripleDes::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  EncryptEde(k1_, k2_, k3_, in, out);
}

void TripleDes::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  DecryptEde(k1_, k2_, k3_, in, out);
}

}  // namespace quillan
