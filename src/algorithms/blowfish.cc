/*
 * Blowfish's key schedule and its block transforms. ExpandKey mixes the key into the starting
 * P-array, then encrypts a running block again and again with the one-block transform to replace P
 * and every S-box entry. Decryption is the same network with the P words in reverse order, so
 * RunBlocks hands Transform either p_ or a reversed copy, four blocks at a time and then one at a
 * time. EncryptWords runs one block in registers for the serial CBC and 8-bit CFB chains, and the
 * single portable path in blowfish_paths forwards to RunBlocks.
 */
#include "algorithms/blowfish.h"

#include <cstring>

#include "algorithms/blowfish_tables.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

namespace quillan {

namespace blowfish_paths {

// Only the portable path exists, so no other Path value is ever available.
bool Available(Path path) { return path == Path::kPortable; }

void RunBlocks(const Blowfish& cipher, Path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  cipher.RunBlocks(encrypt, in, out, count);
}

}  // namespace blowfish_paths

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
  // A fresh, unkeyed object is handed to CheckBlockVectors with both vectors.
  return CheckBlockVectors(cipher, kVectors);
}

void Blowfish::Wipe() {
  SecureFillObject(p_, 0xFF);
  SecureFillObject(s_, 0xFF);
  BlockCipher64::Wipe();
}

void Blowfish::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  const std::size_t length = size_bits / 8;
  // Any size_bits from 0 to 7 gives length 0; the object is wiped before the throw.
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
      // With a 5-byte key k0..k4, P word 0 takes k0 k1 k2 k3 and word 1 takes k4 k0 k1 k2. Bits
      // past the last whole byte of size_bits are never read.
      word = word << 8 | key[k];
      k = k + 1 == length ? 0 : k + 1;
    }
    p_[i] = kBlowfishInitP[i] ^ word;
  }
  // Each encryption of the running block replaces the next two words, P first, then the
  // S-boxes in order.
  std::uint8_t block[8] = {};
  // The running block starts at zero, and each encryption uses the P and S values replaced so far,
  // so the order is fixed: 9 encryptions for P, then 4 × 128 = 512 for the S-boxes.
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(block, block);
    p_[i] = LoadBe32(block);
    p_[i + 1] = LoadBe32(block + 4);
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(block, block);
      box[i] = LoadBe32(block);
      box[i + 1] = LoadBe32(block + 4);
    }
  }
  SecureFillObject(block, 0);
}

template <int kBlocks>
// GCC's vectoriser would pack the blocks' words into vector lanes and unpack them again for
// every table look-up; the interleaving is meant for the scalar units.
[[gnu::optimize("no-tree-vectorize")]]
void Blowfish::Transform(const std::uint32_t* p, const std::uint8_t* in,
                         std::uint8_t* out) const {
  std::uint32_t l[kBlocks], r[kBlocks];
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    l[b] = LoadBe32(in + 8 * b) ^ p[0];
    r[b] = LoadBe32(in + 8 * b + 4);
  }
#pragma GCC unroll 8
  // Eight passes of two rounds each use p[1]..p[16], which makes 16 rounds.
  for (int i = 1; i < 17; i += 2) {
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) r[b] ^= F(l[b]) ^ p[i];
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) l[b] ^= F(r[b]) ^ p[i + 1];
  }
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    // The halves are stored exchanged, with p[17] on the right half, which cancels the last
    // round's swap.
    StoreBe32(out + 8 * b, r[b] ^ p[17]);
    StoreBe32(out + 8 * b + 4, l[b]);
  }
}

void Blowfish::RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t count) const {
  std::uint32_t reversed[18];
  // reversed[0] is p_[17], so the same Transform decrypts.
  for (int i = 0; i < 18; ++i) reversed[i] = p_[17 - i];
  const std::uint32_t* p = encrypt ? p_ : reversed;
  // For count 10, this runs two four-block transforms for 8 blocks, and the loop below runs the
  // last 2 one at a time.
  for (; count >= 4; count -= 4, in += 32, out += 32) Transform<4>(p, in, out);
  for (; count > 0; --count, in += 8, out += 8) Transform<1>(p, in, out);
  SecureFillObject(reversed, 0);
}

void Blowfish::EncryptWords(std::uint32_t& l, std::uint32_t& r) const {
  std::uint32_t x = l ^ p_[0];
  std::uint32_t y = r;
  // The P word joins the other half before F is ready: one step less on the chain.
#pragma GCC unroll 8
  for (int i = 1; i < 17; i += 2) {
    y = (y ^ p_[i]) ^ F(x);
    x = (x ^ p_[i + 1]) ^ F(y);
  }
  // The halves come back exchanged, as Transform stores them.
  l = y ^ p_[17];
  r = x;
}

void Blowfish::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  // The initialization check runs before the chaining value is read or changed.
  CheckInitialized();
  SerialCbcEncrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& l, std::uint32_t& r) { EncryptWords(l, r); });
}

void Blowfish::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  SerialCfb8Encrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& l, std::uint32_t& r) { EncryptWords(l, r); });
}

void Blowfish::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(true, in, out, count);
}

void Blowfish::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(false, in, out, count);
}

void Blowfish::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  // ExpandKey calls this with the P-array and S-boxes only partly replaced, so it must read p_ and
  // s_ directly.
  Transform<1>(p_, in, out);
}

void Blowfish::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t l = LoadBe32(in) ^ p_[17];
  std::uint32_t r = LoadBe32(in + 4);
#pragma GCC unroll 8
  // i steps from 16 down to 2 and uses p_[16]..p_[1], the same words Transform takes from the
  // reversed array.
  for (int i = 16; i > 0; i -= 2) {
    r ^= F(l) ^ p_[i];
    l ^= F(r) ^ p_[i - 1];
  }
  StoreBe32(out, r ^ p_[0]);
  StoreBe32(out + 4, l);
}

}  // namespace quillan
