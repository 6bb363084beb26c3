#include "algorithms/blowfish.h"

#include <cstring>

#include "algorithms/blowfish_tables.h"
#include "cryptolib/errors.h"
#include "cryptolib/known_answer.h"
#include "cryptolib/secure_wipe.h"

namespace quillan {

namespace {

std::uint32_t LoadBigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void StoreBigEndian(std::uint32_t v, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

}  // namespace

bool Blowfish::KnownAnswerTest() const {
  static constexpr BlockVector kVectors[] = {
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
       64,
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
       {0x4e, 0xf9, 0x97, 0x45, 0x61, 0x98, 0xdd, 0x78}},
      {{0x7c, 0xa1, 0x10, 0x45, 0x4a, 0x1a, 0x6e, 0x57},
       64,
       {0x01, 0xa1, 0xd6, 0xd0, 0x39, 0x77, 0x67, 0x42},
       {0x59, 0xc6, 0x82, 0x45, 0xeb, 0x05, 0x28, 0x2b}},
  };
  Blowfish cipher;
  return CheckBlockVectors(cipher, kVectors);
}

void Blowfish::Wipe() {
  SecureFillObject(p_, 0xFF);
  SecureFillObject(s_, 0xFF);
  BlockCipher64::Wipe();
}

void Blowfish::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  const std::size_t length = size_bits / 8;
  if (length == 0) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  std::memcpy(s_, kBlowfishInitS, sizeof(s_));
  // Key bytes are taken cyclically across the P words, continuing from one word to the next.
  std::size_t k = 0;
  for (int i = 0; i < 18; ++i) {
    std::uint32_t word = 0;
    for (int b = 0; b < 4; ++b) {
      word = word << 8 | key[k];
      k = k + 1 == length ? 0 : k + 1;
    }
    p_[i] = kBlowfishInitP[i] ^ word;
  }
  // Each encryption of the running block replaces the next two words, P first, then the
  // S-boxes in order.
  std::uint8_t block[8] = {};
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(block, block);
    p_[i] = LoadBigEndian(block);
    p_[i + 1] = LoadBigEndian(block + 4);
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(block, block);
      box[i] = LoadBigEndian(block);
      box[i + 1] = LoadBigEndian(block + 4);
    }
  }
  SecureFillObject(block, 0);
}

void Blowfish::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t l = LoadBigEndian(in) ^ p_[0];
  std::uint32_t r = LoadBigEndian(in + 4);
  for (int i = 1; i < 17; i += 2) {
    r ^= F(l) ^ p_[i];
    l ^= F(r) ^ p_[i + 1];
  }
  StoreBigEndian(r ^ p_[17], out);
  StoreBigEndian(l, out + 4);
}

void Blowfish::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t l = LoadBigEndian(in) ^ p_[17];
  std::uint32_t r = LoadBigEndian(in + 4);
  for (int i = 16; i > 0; i -= 2) {
    r ^= F(l) ^ p_[i];
    l ^= F(r) ^ p_[i - 1];
  }
  StoreBigEndian(r ^ p_[0], out);
  StoreBigEndian(l, out + 4);
}

}  // namespace quillan
