/*
 * Implements RC2 on 64-bit blocks held as four 16-bit words. ExpandKey stretches the key bytes to
 * 128 bytes through kRc2PiTable and packs them into the 64 subkeys that every transform reads.
 * EncryptSome and DecryptSome run kBlocks blocks side by side, one word step at a time across all
 * blocks. RunBlocks feeds them groups of four blocks and then single blocks; the single-block
 * entries use the width of one. The one rc2_paths path forwards to RunBlocks. Wipe zero-fills the
 * subkeys before the base class wipes its own state.
 */
#include "algorithms/rc2.h"

#include <cstring>

#include "algorithms/rc2_tables.h"
#include "cryptolib/frame/errors.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

// x is promoted to int, so x << s can run past 16 bits and the cast drops the excess. For example,
// Rotl16(0x8001, 1) gives 0x10002 | 0x0001 = 0x10003, which the cast cuts to 0x0003.
inline std::uint16_t Rotl16(std::uint16_t x, int s) {
  return static_cast<std::uint16_t>(x << s | x >> (16 - s));
}

inline std::uint16_t Rotr16(std::uint16_t x, int s) {
  return static_cast<std::uint16_t>(x >> s | x << (16 - s));
}

// Four little-endian 16-bit words.
inline void StoreWords(std::uint8_t* out, std::uint16_t r0, std::uint16_t r1, std::uint16_t r2,
                       std::uint16_t r3) {
  // Low byte first: the word 0x1234 is stored as 0x34 then 0x12, matching how the loads build the
  // words.
  const std::uint16_t words[4] = {r0, r1, r2, r3};
  for (int i = 0; i < 4; ++i) {
    out[2 * i] = static_cast<std::uint8_t>(words[i]);
    out[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
}

}  // namespace

namespace rc2_paths {

// Only the portable path exists, so every other value is reported unavailable.
bool Available(Path path) { return path == Path::kPortable; }

void RunBlocks(const Rc2& cipher, Path, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
               std::size_t count) {
  // The path is not used because the member RunBlocks is the only implementation.
  cipher.RunBlocks(encrypt, in, out, count);
}

}  // namespace rc2_paths

// Runs the vectors on a local cipher, so this object's own key is never touched.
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

// Only whole bytes count: 12 bits gives t = 1. The memcpy into the 128-byte buffer needs t to be
// at most 128.
void Rc2::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  const std::size_t t = size_bits / 8;
  // Wiping before the throw leaves no subkeys from an earlier key behind.
  if (t == 0) {
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  std::uint8_t l[128];
  std::memcpy(l, key, t);
  for (std::size_t i = t; i < 128; ++i) {
    // The cast makes the sum wrap modulo 256. With t = 1, every byte comes from the one before:
    // l[1] = Pi[2 * l[0]], and so on.
    l[i] = kRc2PiTable[static_cast<std::uint8_t>(l[i - 1] + l[i - t])];
  }
  // With an effective key length of 1024 bits the reduction step touches only
  // byte 0.
  l[0] = kRc2PiTable[l[0]];
  for (int i = 0; i < 64; ++i) {
    // Subkey i is l[2i] | l[2i+1] << 8, read little-endian like the data words.
    subkeys_[i] = static_cast<std::uint16_t>(l[2 * i] | l[2 * i + 1] << 8);
  }
  // Clears the stretched key bytes from the stack; only the subkeys keep key material.
  SecureFillObject(l, 0);
}

template <int kBlocks>
// GCC's vectoriser would pack the blocks' words into vector lanes and unpack them again for
// every table look-up; the interleaving is meant for the scalar units.
[[gnu::optimize("no-tree-vectorize")]]
void Rc2::EncryptSome(const std::uint8_t* in, std::uint8_t* out) const {
  // Each block keeps its own word arrays, so the four-block form holds 16 independent words.
  std::uint16_t r0[kBlocks], r1[kBlocks], r2[kBlocks], r3[kBlocks];
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    const std::uint8_t* p = in + 8 * b;
    r0[b] = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    r1[b] = static_cast<std::uint16_t>(p[2] | p[3] << 8);
    r2[b] = static_cast<std::uint16_t>(p[4] | p[5] << 8);
    r3[b] = static_cast<std::uint16_t>(p[6] | p[7] << 8);
  }
  // k moves 4 subkeys per round, and 16 rounds × 4 = 64 use every subkey once.
  const std::uint16_t* k = subkeys_;
#pragma GCC unroll 16
  for (int round = 0; round < 16; ++round, k += 4) {
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) {
      // Each word is updated with the new value of the word before it, so the four statements must
      // stay in this order.
      r0[b] =
          Rotl16(static_cast<std::uint16_t>(r0[b] + k[0] + (r3[b] & r2[b]) + (~r3[b] & r1[b])), 1);
      r1[b] =
          Rotl16(static_cast<std::uint16_t>(r1[b] + k[1] + (r0[b] & r3[b]) + (~r0[b] & r2[b])), 2);
      r2[b] =
          Rotl16(static_cast<std::uint16_t>(r2[b] + k[2] + (r1[b] & r0[b]) + (~r1[b] & r3[b])), 3);
      r3[b] =
          Rotl16(static_cast<std::uint16_t>(r3[b] + k[3] + (r2[b] & r1[b]) + (~r2[b] & r0[b])), 5);
    }
    // Mashing rounds follow the 5th and the 11th mixing round.
    if (round == 4 || round == 10) {
      #pragma GCC unroll 4
      for (int b = 0; b < kBlocks; ++b) {
        // The index is the low 6 bits of a word that was just updated, which selects one of the 64
        // subkeys.
        r0[b] = static_cast<std::uint16_t>(r0[b] + subkeys_[r3[b] & 63]);
        r1[b] = static_cast<std::uint16_t>(r1[b] + subkeys_[r0[b] & 63]);
        r2[b] = static_cast<std::uint16_t>(r2[b] + subkeys_[r1[b] & 63]);
        r3[b] = static_cast<std::uint16_t>(r3[b] + subkeys_[r2[b] & 63]);
      }
    }
  }
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) StoreWords(out + 8 * b, r0[b], r1[b], r2[b], r3[b]);
}

template <int kBlocks>
[[gnu::optimize("no-tree-vectorize")]]
void Rc2::DecryptSome(const std::uint8_t* in, std::uint8_t* out) const {
  std::uint16_t r0[kBlocks], r1[kBlocks], r2[kBlocks], r3[kBlocks];
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    const std::uint8_t* p = in + 8 * b;
    r0[b] = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    r1[b] = static_cast<std::uint16_t>(p[2] | p[3] << 8);
    r2[b] = static_cast<std::uint16_t>(p[4] | p[5] << 8);
    r3[b] = static_cast<std::uint16_t>(p[6] | p[7] << 8);
  }
  // Starts at the last round's four subkeys (60..63) and moves back four at a time.
  const std::uint16_t* k = subkeys_ + 60;
#pragma GCC unroll 16
  for (int round = 15; round >= 0; --round, k -= 4) {
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) {
      // The words are undone in reverse order. Each step rotates right by the forward amount and
      // subtracts the same terms, and its neighbours still hold the values that the forward step
      // saw.
      r3[b] =
          static_cast<std::uint16_t>(Rotr16(r3[b], 5) - k[3] - (r2[b] & r1[b]) - (~r2[b] & r0[b]));
      r2[b] =
          static_cast<std::uint16_t>(Rotr16(r2[b], 3) - k[2] - (r1[b] & r0[b]) - (~r1[b] & r3[b]));
      r1[b] =
          static_cast<std::uint16_t>(Rotr16(r1[b], 2) - k[1] - (r0[b] & r3[b]) - (~r0[b] & r2[b]));
      r0[b] =
          static_cast<std::uint16_t>(Rotr16(r0[b], 1) - k[0] - (r3[b] & r2[b]) - (~r3[b] & r1[b]));
    }
    // The mashing rounds are undone after the 12th and the 6th mixing round.
    if (round == 11 || round == 5) {
      #pragma GCC unroll 4
      for (int b = 0; b < kBlocks; ++b) {
        // The mash is undone from r3 back to r0. r3 is restored with r2 still mashed, and r0 last
        // with r3 already restored, just as the forward steps read them.
        r3[b] = static_cast<std::uint16_t>(r3[b] - subkeys_[r2[b] & 63]);
        r2[b] = static_cast<std::uint16_t>(r2[b] - subkeys_[r1[b] & 63]);
        r1[b] = static_cast<std::uint16_t>(r1[b] - subkeys_[r0[b] & 63]);
        r0[b] = static_cast<std::uint16_t>(r0[b] - subkeys_[r3[b] & 63]);
      }
    }
  }
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) StoreWords(out + 8 * b, r0[b], r1[b], r2[b], r3[b]);
}

void Rc2::RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t count) const {
  // count = 10 runs two groups of four (64 bytes), then two single blocks; count = 0 does nothing.
  for (; count >= 4; count -= 4, in += 32, out += 32) {
    if (encrypt) {
      EncryptSome<4>(in, out);
    } else {
      DecryptSome<4>(in, out);
    }
  }
  for (; count > 0; --count, in += 8, out += 8) {
    if (encrypt) {
      EncryptSome<1>(in, out);
    } else {
      DecryptSome<1>(in, out);
    }
  }
}

// A single block is the one-wide case of the interleaved template.
void Rc2::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) { EncryptSome<1>(in, out); }

void Rc2::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) { DecryptSome<1>(in, out); }

void Rc2::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(true, in, out, count);
}

void Rc2::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(false, in, out, count);
}

}  // namespace quillan
