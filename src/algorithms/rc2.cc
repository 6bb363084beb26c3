#include "algorithms/rc2.h"

#include <cstring>

#include "algorithms/rc2_tables.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

inline std::uint16_t Rotl16(std::uint16_t x, int s) {
  return static_cast<std::uint16_t>(x << s | x >> (16 - s));
}

inline std::uint16_t Rotr16(std::uint16_t x, int s) {
  return static_cast<std::uint16_t>(x >> s | x << (16 - s));
}

}  // namespace

bool Rc2::KnownAnswerTest() const {
  static constexpr BlockVector kVectors[] = {
      {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e,
        0x0f},
       128,
       {},
       {0x50, 0xdc, 0x01, 0x62, 0xbd, 0x75, 0x7f, 0x31}},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01},
       128,
       {},
       {0x21, 0x82, 0x9c, 0x78, 0xa9, 0xf9, 0xc0, 0x74}},
  };
  Rc2 cipher;
  return CheckBlockVectors(cipher, kVectors);
}

void Rc2::Wipe() {
  SecureFillObject(subkeys_, 0);
  BlockCipher64::Wipe();
}

void Rc2::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  const std::size_t t = size_bits / 8;
  if (t == 0) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  std::uint8_t l[128];
  std::memcpy(l, key, t);
  for (std::size_t i = t; i < 128; ++i) {
    l[i] = kRc2PiTable[static_cast<std::uint8_t>(l[i - 1] + l[i - t])];
  }
  // With an effective key length of 1024 bits the reduction step touches only byte 0.
  l[0] = kRc2PiTable[l[0]];
  for (int i = 0; i < 64; ++i) {
    subkeys_[i] = static_cast<std::uint16_t>(l[2 * i] | l[2 * i + 1] << 8);
  }
  SecureFillObject(l, 0);
}

void Rc2::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint16_t r0 = static_cast<std::uint16_t>(in[0] | in[1] << 8);
  std::uint16_t r1 = static_cast<std::uint16_t>(in[2] | in[3] << 8);
  std::uint16_t r2 = static_cast<std::uint16_t>(in[4] | in[5] << 8);
  std::uint16_t r3 = static_cast<std::uint16_t>(in[6] | in[7] << 8);
  const std::uint16_t* k = subkeys_;
  for (int round = 0; round < 16; ++round, k += 4) {
    r0 = Rotl16(static_cast<std::uint16_t>(r0 + k[0] + (r3 & r2) + (~r3 & r1)), 1);
    r1 = Rotl16(static_cast<std::uint16_t>(r1 + k[1] + (r0 & r3) + (~r0 & r2)), 2);
    r2 = Rotl16(static_cast<std::uint16_t>(r2 + k[2] + (r1 & r0) + (~r1 & r3)), 3);
    r3 = Rotl16(static_cast<std::uint16_t>(r3 + k[3] + (r2 & r1) + (~r2 & r0)), 5);
    // Mashing rounds follow the 5th and the 11th mixing round.
    if (round == 4 || round == 10) {
      r0 = static_cast<std::uint16_t>(r0 + subkeys_[r3 & 63]);
      r1 = static_cast<std::uint16_t>(r1 + subkeys_[r0 & 63]);
      r2 = static_cast<std::uint16_t>(r2 + subkeys_[r1 & 63]);
      r3 = static_cast<std::uint16_t>(r3 + subkeys_[r2 & 63]);
    }
  }
  const std::uint16_t words[4] = {r0, r1, r2, r3};
  for (int i = 0; i < 4; ++i) {
    out[2 * i] = static_cast<std::uint8_t>(words[i]);
    out[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
}

void Rc2::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint16_t r0 = static_cast<std::uint16_t>(in[0] | in[1] << 8);
  std::uint16_t r1 = static_cast<std::uint16_t>(in[2] | in[3] << 8);
  std::uint16_t r2 = static_cast<std::uint16_t>(in[4] | in[5] << 8);
  std::uint16_t r3 = static_cast<std::uint16_t>(in[6] | in[7] << 8);
  const std::uint16_t* k = subkeys_ + 60;
  for (int round = 15; round >= 0; --round, k -= 4) {
    r3 = static_cast<std::uint16_t>(Rotr16(r3, 5) - k[3] - (r2 & r1) - (~r2 & r0));
    r2 = static_cast<std::uint16_t>(Rotr16(r2, 3) - k[2] - (r1 & r0) - (~r1 & r3));
    r1 = static_cast<std::uint16_t>(Rotr16(r1, 2) - k[1] - (r0 & r3) - (~r0 & r2));
    r0 = static_cast<std::uint16_t>(Rotr16(r0, 1) - k[0] - (r3 & r2) - (~r3 & r1));
    // The mashing rounds are undone after the 12th and the 6th mixing round.
    if (round == 11 || round == 5) {
      r3 = static_cast<std::uint16_t>(r3 - subkeys_[r2 & 63]);
      r2 = static_cast<std::uint16_t>(r2 - subkeys_[r1 & 63]);
      r1 = static_cast<std::uint16_t>(r1 - subkeys_[r0 & 63]);
      r0 = static_cast<std::uint16_t>(r0 - subkeys_[r3 & 63]);
    }
  }
  const std::uint16_t words[4] = {r0, r1, r2, r3};
  for (int i = 0; i < 4; ++i) {
    out[2 * i] = static_cast<std::uint8_t>(words[i]);
    out[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
}

}  // namespace quillan
