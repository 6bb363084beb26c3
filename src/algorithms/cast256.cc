#include "algorithms/cast256.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "algorithms/cast256_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

using cast256::kSbox;

// The three round-function types; the rotation amount is below 32.
inline std::uint32_t F1(std::uint32_t d, std::uint32_t kr, std::uint32_t km) {
  const std::uint32_t i = std::rotl(km + d, static_cast<int>(kr));
  return ((kSbox[0][i >> 24] ^ kSbox[1][(i >> 16) & 0xff]) - kSbox[2][(i >> 8) & 0xff]) +
         kSbox[3][i & 0xff];
}

inline std::uint32_t F2(std::uint32_t d, std::uint32_t kr, std::uint32_t km) {
  const std::uint32_t i = std::rotl(km ^ d, static_cast<int>(kr));
  return ((kSbox[0][i >> 24] - kSbox[1][(i >> 16) & 0xff]) + kSbox[2][(i >> 8) & 0xff]) ^
         kSbox[3][i & 0xff];
}

inline std::uint32_t F3(std::uint32_t d, std::uint32_t kr, std::uint32_t km) {
  const std::uint32_t i = std::rotl(km - d, static_cast<int>(kr));
  return ((kSbox[0][i >> 24] + kSbox[1][(i >> 16) & 0xff]) ^ kSbox[2][(i >> 8) & 0xff]) -
         kSbox[3][i & 0xff];
}

// The key schedule's 24 octaves of eight masking and rotation constants, generated from
// Cm = 2^30 sqrt(2), Mm = 2^30 sqrt(3), Cr = 19 and Mr = 17.
struct ScheduleConstants {
  std::uint32_t masking[24][8];
  std::uint32_t rotation[24][8];
};

constexpr ScheduleConstants MakeScheduleConstants() {
  ScheduleConstants k{};
  std::uint32_t cm = 0x5A827999;
  std::uint32_t cr = 19;
  for (int i = 0; i < 24; ++i) {
    for (int j = 0; j < 8; ++j) {
      k.masking[i][j] = cm;
      cm += 0x6ED9EBA1;
      k.rotation[i][j] = cr;
      cr = (cr + 17) % 32;
    }
  }
  return k;
}

constexpr ScheduleConstants kSchedule = MakeScheduleConstants();

// The test vectors of the known-answer table (RFC 2612 keys, one block each).
constexpr BlockVector kKnownAnswers[] = {
    {{0x23, 0x42, 0xbb, 0x9e, 0xfa, 0x38, 0x54, 0x2c, 0x0a, 0xf7, 0x56, 0x47, 0xf2, 0x9f, 0x61,
      0x5d},
     128,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0c, 0x9b, 0x28, 0x07},
     {0x96, 0x3a, 0x8a, 0x50, 0xce, 0xb5, 0x4d, 0x08, 0xe0, 0xde, 0xe0, 0xf1, 0xd0, 0x41, 0x3d,
      0xcf}},
    {{0x23, 0x42, 0xbb, 0x9e, 0xfa, 0x38, 0x54, 0x2c, 0xbe, 0xd0, 0xac, 0x83, 0x94, 0x0a, 0xc2,
      0x98, 0xba, 0xc7, 0x7a, 0x77, 0x17, 0x94, 0x28, 0x63},
     192,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xde, 0x25, 0x5a, 0xff},
     {0x2b, 0xc1, 0x92, 0x9f, 0x30, 0x13, 0x47, 0xa9, 0x9d, 0x3f, 0x3e, 0x45, 0xad, 0x34, 0x01,
      0xe8}},
    {{0x23, 0x42, 0xbb, 0x9e, 0xfa, 0x38, 0x54, 0x2c, 0xbe, 0xd0, 0xac, 0x83, 0x94, 0x0a, 0xc2,
      0x98, 0x8d, 0x7c, 0x47, 0xce, 0x26, 0x49, 0x08, 0x46, 0x1c, 0xc1, 0xb5, 0x13, 0x7a, 0xe6,
      0xb6, 0x04},
     256,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc5, 0xfc, 0xeb, 0x19},
     {0x1e, 0x2e, 0xbc, 0x6c, 0x9f, 0x2e, 0x43, 0x8e, 0x1d, 0x90, 0xd9, 0xb9, 0xc6, 0x85, 0x32,
      0x86}},
};

}  // namespace

Cast256::Cast256() { Wipe(); }

Cast256::~Cast256() {
  if (Initialized()) Wipe();
}

bool Cast256::KnownAnswerTest() const {
  Cast256 cipher;
  return CheckBlockVectors(cipher, kKnownAnswers);
}

void Cast256::Wipe() {
  SecureFillObject(rotation_, 0xFF);
  SecureFillObject(masking_, 0xFF);
  BlockCipher128::Wipe();
}

void Cast256::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  std::uint8_t padded[32] = {};
  std::memcpy(padded, key, std::min<std::size_t>(size_bits / 8, sizeof(padded)));
  // k[0..7] are the words A..H.
  std::uint32_t k[8];
  for (int i = 0; i < 8; ++i) k[i] = LoadBe32(padded + 4 * i);
  auto octave = [&k](int i) {  // W(i)
    const std::uint32_t* tm = kSchedule.masking[i];
    const std::uint32_t* tr = kSchedule.rotation[i];
    k[6] ^= F1(k[7], tr[0], tm[0]);
    k[5] ^= F2(k[6], tr[1], tm[1]);
    k[4] ^= F3(k[5], tr[2], tm[2]);
    k[3] ^= F1(k[4], tr[3], tm[3]);
    k[2] ^= F2(k[3], tr[4], tm[4]);
    k[1] ^= F3(k[2], tr[5], tm[5]);
    k[0] ^= F1(k[1], tr[6], tm[6]);
    k[7] ^= F2(k[0], tr[7], tm[7]);
  };
  for (int i = 0; i < kQuadRounds; ++i) {
    octave(2 * i);
    octave(2 * i + 1);
    // Rotations from A, C, E, G; masks from H, F, D, B.
    rotation_[i][0] = k[0] & 31;
    rotation_[i][1] = k[2] & 31;
    rotation_[i][2] = k[4] & 31;
    rotation_[i][3] = k[6] & 31;
    masking_[i][0] = k[7];
    masking_[i][1] = k[5];
    masking_[i][2] = k[3];
    masking_[i][3] = k[1];
  }
  SecureFillObject(padded, 0);
  SecureFillObject(k, 0);
}

void Cast256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a = LoadBe32(in);
  std::uint32_t b = LoadBe32(in + 4);
  std::uint32_t c = LoadBe32(in + 8);
  std::uint32_t d = LoadBe32(in + 12);
  for (int i = 0; i < kQuadRounds; ++i) {
    const std::uint32_t* kr = rotation_[i];
    const std::uint32_t* km = masking_[i];
    if (i < kQuadRounds / 2) {  // Q
      c ^= F1(d, kr[0], km[0]);
      b ^= F2(c, kr[1], km[1]);
      a ^= F3(b, kr[2], km[2]);
      d ^= F1(a, kr[3], km[3]);
    } else {  // QBAR
      d ^= F1(a, kr[3], km[3]);
      a ^= F3(b, kr[2], km[2]);
      b ^= F2(c, kr[1], km[1]);
      c ^= F1(d, kr[0], km[0]);
    }
  }
  StoreBe32(out, a);
  StoreBe32(out + 4, b);
  StoreBe32(out + 8, c);
  StoreBe32(out + 12, d);
}

void Cast256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t a = LoadBe32(in);
  std::uint32_t b = LoadBe32(in + 4);
  std::uint32_t c = LoadBe32(in + 8);
  std::uint32_t d = LoadBe32(in + 12);
  // Q and QBAR with the same subkeys undo each other, so decryption runs the quad-rounds
  // backwards with the two kinds swapped.
  for (int i = kQuadRounds - 1; i >= 0; --i) {
    const std::uint32_t* kr = rotation_[i];
    const std::uint32_t* km = masking_[i];
    if (i >= kQuadRounds / 2) {  // Q undoes QBAR
      c ^= F1(d, kr[0], km[0]);
      b ^= F2(c, kr[1], km[1]);
      a ^= F3(b, kr[2], km[2]);
      d ^= F1(a, kr[3], km[3]);
    } else {  // QBAR undoes Q
      d ^= F1(a, kr[3], km[3]);
      a ^= F3(b, kr[2], km[2]);
      b ^= F2(c, kr[1], km[1]);
      c ^= F1(d, kr[0], km[0]);
    }
  }
  StoreBe32(out, a);
  StoreBe32(out + 4, b);
  StoreBe32(out + 8, c);
  StoreBe32(out + 12, d);
}

}  // namespace quillan
