/*
 * Implements the MISTY1 64-bit block cipher of RFC 2994 with a key of up to 128 bits. ExpandKey
 * turns the key into eight words K and their FI images K', which are also split into 9-bit and
 * 7-bit halves, and every transform reads these arrays, so it must run first. A block passes
 * through alternating FL layers and FO functions built from FI and the S7/S9 tables; decryption
 * reuses FO and applies FLInverse in reverse round order. EncryptSome and DecryptSome process one
 * or four blocks side by side, and EncryptWords runs the same rounds on two 32-bit words for the
 * serial CBC and CFB8 helpers.
 */
#include "algorithms/misty1.h"

#include <cstring>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_chain64.h"

namespace quillan {

namespace {

// The substitution tables S7 and S9 of RFC 2994, used by FI.
constexpr std::uint8_t kS7[128] = {
    0x1b, 0x32, 0x33, 0x5a, 0x3b, 0x10, 0x17, 0x54, 0x5b, 0x1a, 0x72, 0x73,
    0x6b, 0x2c, 0x66, 0x49, 0x1f, 0x24, 0x13, 0x6c, 0x37, 0x2e, 0x3f, 0x4a,
    0x5d, 0x0f, 0x40, 0x56, 0x25, 0x51, 0x1c, 0x04, 0x0b, 0x46, 0x20, 0x0d,
    0x7b, 0x35, 0x44, 0x42, 0x2b, 0x1e, 0x41, 0x14, 0x4b, 0x79, 0x15, 0x6f,
    0x0e, 0x55, 0x09, 0x36, 0x74, 0x0c, 0x67, 0x53, 0x28, 0x0a, 0x7e, 0x38,
    0x02, 0x07, 0x60, 0x29, 0x19, 0x12, 0x65, 0x2f, 0x30, 0x39, 0x08, 0x68,
    0x5f, 0x78, 0x2a, 0x4c, 0x64, 0x45, 0x75, 0x3d, 0x59, 0x48, 0x03, 0x57,
    0x7c, 0x4f, 0x62, 0x3c, 0x1d, 0x21, 0x5e, 0x27, 0x6a, 0x70, 0x4d, 0x3a,
    0x01, 0x6d, 0x6e, 0x63, 0x18, 0x77, 0x23, 0x05, 0x26, 0x76, 0x00, 0x31,
    0x2d, 0x7a, 0x7f, 0x61, 0x50, 0x22, 0x11, 0x06, 0x47, 0x16, 0x52, 0x4e,
    0x71, 0x3e, 0x69, 0x43, 0x34, 0x5c, 0x58, 0x7d,
};

// Indexed by FI's 9-bit high part, so it has 512 entries, each of which fits in 9 bits.
constexpr std::uint16_t kS9[512] = {
    0x1c3, 0x0cb, 0x153, 0x19f, 0x1e3, 0x0e9, 0x0fb, 0x035, 0x181, 0x0b9,
    0x117, 0x1eb, 0x133, 0x009, 0x02d, 0x0d3, 0x0c7, 0x14a, 0x037, 0x07e,
    0x0eb, 0x164, 0x193, 0x1d8, 0x0a3, 0x11e, 0x055, 0x02c, 0x01d, 0x1a2,
    0x163, 0x118, 0x14b, 0x152, 0x1d2, 0x00f, 0x02b, 0x030, 0x13a, 0x0e5,
    0x111, 0x138, 0x18e, 0x063, 0x0e3, 0x0c8, 0x1f4, 0x01b, 0x001, 0x09d,
    0x0f8, 0x1a0, 0x16d, 0x1f3, 0x01c, 0x146, 0x07d, 0x0d1, 0x082, 0x1ea,
    0x183, 0x12d, 0x0f4, 0x19e, 0x1d3, 0x0dd, 0x1e2, 0x128, 0x1e0, 0x0ec,
    0x059, 0x091, 0x011, 0x12f, 0x026, 0x0dc, 0x0b0, 0x18c, 0x10f, 0x1f7,
    0x0e7, 0x16c, 0x0b6, 0x0f9, 0x0d8, 0x151, 0x101, 0x14c, 0x103, 0x0b8,
    0x154, 0x12b, 0x1ae, 0x017, 0x071, 0x00c, 0x047, 0x058, 0x07f, 0x1a4,
    0x134, 0x129, 0x084, 0x15d, 0x19d, 0x1b2, 0x1a3, 0x048, 0x07c, 0x051,
    0x1ca, 0x023, 0x13d, 0x1a7, 0x165, 0x03b, 0x042, 0x0da, 0x192, 0x0ce,
    0x0c1, 0x06b, 0x09f, 0x1f1, 0x12c, 0x184, 0x0fa, 0x196, 0x1e1, 0x169,
    0x17d, 0x031, 0x180, 0x10a, 0x094, 0x1da, 0x186, 0x13e, 0x11c, 0x060,
    0x175, 0x1cf, 0x067, 0x119, 0x065, 0x068, 0x099, 0x150, 0x008, 0x007,
    0x17c, 0x0b7, 0x024, 0x019, 0x0de, 0x127, 0x0db, 0x0e4, 0x1a9, 0x052,
    0x109, 0x090, 0x19c, 0x1c1, 0x028, 0x1b3, 0x135, 0x16a, 0x176, 0x0df,
    0x1e5, 0x188, 0x0c5, 0x16e, 0x1de, 0x1b1, 0x0c3, 0x1df, 0x036, 0x0ee,
    0x1ee, 0x0f0, 0x093, 0x049, 0x09a, 0x1b6, 0x069, 0x081, 0x125, 0x00b,
    0x05e, 0x0b4, 0x149, 0x1c7, 0x174, 0x03e, 0x13b, 0x1b7, 0x08e, 0x1c6,
    0x0ae, 0x010, 0x095, 0x1ef, 0x04e, 0x0f2, 0x1fd, 0x085, 0x0fd, 0x0f6,
    0x0a0, 0x16f, 0x083, 0x08a, 0x156, 0x09b, 0x13c, 0x107, 0x167, 0x098,
    0x1d0, 0x1e9, 0x003, 0x1fe, 0x0bd, 0x122, 0x089, 0x0d2, 0x18f, 0x012,
    0x033, 0x06a, 0x142, 0x0ed, 0x170, 0x11b, 0x0e2, 0x14f, 0x158, 0x131,
    0x147, 0x05d, 0x113, 0x1cd, 0x079, 0x161, 0x1a5, 0x179, 0x09e, 0x1b4,
    0x0cc, 0x022, 0x132, 0x01a, 0x0e8, 0x004, 0x187, 0x1ed, 0x197, 0x039,
    0x1bf, 0x1d7, 0x027, 0x18b, 0x0c6, 0x09c, 0x0d0, 0x14e, 0x06c, 0x034,
    0x1f2, 0x06e, 0x0ca, 0x025, 0x0ba, 0x191, 0x0fe, 0x013, 0x106, 0x02f,
    0x1ad, 0x172, 0x1db, 0x0c0, 0x10b, 0x1d6, 0x0f5, 0x1ec, 0x10d, 0x076,
    0x114, 0x1ab, 0x075, 0x10c, 0x1e4, 0x159, 0x054, 0x11f, 0x04b, 0x0c4,
    0x1be, 0x0f7, 0x029, 0x0a4, 0x00e, 0x1f0, 0x077, 0x04d, 0x17a, 0x086,
    0x08b, 0x0b3, 0x171, 0x0bf, 0x10e, 0x104, 0x097, 0x15b, 0x160, 0x168,
    0x0d7, 0x0bb, 0x066, 0x1ce, 0x0fc, 0x092, 0x1c5, 0x06f, 0x016, 0x04a,
    0x0a1, 0x139, 0x0af, 0x0f1, 0x190, 0x00a, 0x1aa, 0x143, 0x17b, 0x056,
    0x18d, 0x166, 0x0d4, 0x1fb, 0x14d, 0x194, 0x19a, 0x087, 0x1f8, 0x123,
    0x0a7, 0x1b8, 0x141, 0x03c, 0x1f9, 0x140, 0x02a, 0x155, 0x11a, 0x1a1,
    0x198, 0x0d5, 0x126, 0x1af, 0x061, 0x12e, 0x157, 0x1dc, 0x072, 0x18a,
    0x0aa, 0x096, 0x115, 0x0ef, 0x045, 0x07b, 0x08d, 0x145, 0x053, 0x05f,
    0x178, 0x0b2, 0x02e, 0x020, 0x1d5, 0x03f, 0x1c9, 0x1e7, 0x1ac, 0x044,
    0x038, 0x014, 0x0b1, 0x16b, 0x0ab, 0x0b5, 0x05a, 0x182, 0x1c8, 0x1d4,
    0x018, 0x177, 0x064, 0x0cf, 0x06d, 0x100, 0x199, 0x130, 0x15a, 0x005,
    0x120, 0x1bb, 0x1bd, 0x0e0, 0x04f, 0x0d6, 0x13f, 0x1c4, 0x12a, 0x015,
    0x006, 0x0ff, 0x19b, 0x0a6, 0x043, 0x088, 0x050, 0x15f, 0x1e8, 0x121,
    0x073, 0x17e, 0x0bc, 0x0c2, 0x0c9, 0x173, 0x189, 0x1f5, 0x074, 0x1cc,
    0x1e6, 0x1a8, 0x195, 0x01f, 0x041, 0x00d, 0x1ba, 0x032, 0x03d, 0x1d1,
    0x080, 0x0a8, 0x057, 0x1b9, 0x162, 0x148, 0x0d9, 0x105, 0x062, 0x07a,
    0x021, 0x1ff, 0x112, 0x108, 0x1c0, 0x0a9, 0x11d, 0x1b0, 0x1a6, 0x0cd,
    0x0f3, 0x05c, 0x102, 0x05b, 0x1d9, 0x144, 0x1f6, 0x0ad, 0x0a5, 0x03a,
    0x1cb, 0x136, 0x17f, 0x046, 0x0e1, 0x01e, 0x1dd, 0x0e6, 0x137, 0x1fa,
    0x185, 0x08c, 0x08f, 0x040, 0x1b5, 0x0be, 0x078, 0x000, 0x0ac, 0x110,
    0x15e, 0x124, 0x002, 0x1bc, 0x0a2, 0x0ea, 0x070, 0x1fc, 0x116, 0x15c,
    0x04c, 0x1c2,
};

// FI: a 16-bit keyed permutation from two S9 layers around an S7 layer.
[[gnu::always_inline]] inline std::uint32_t FI(std::uint32_t x, std::uint32_t key_low9,
                                               std::uint32_t key_high7) {
  // x must be 16 bits: d9 takes bits 15..7 (0..511) and d7 takes bits 6..0 (0..127), so x = 0x1234
  // gives d9 = 0x24 and d7 = 0x34.
  std::uint32_t d9 = x >> 7;
  std::uint32_t d7 = x & 0x7f;
  d9 = kS9[d9] ^ d7;
  // d9 is 9 bits wide here, so the mask keeps d7 to 7 bits and the final d7 << 9 stays inside 16
  // bits.
  d7 = (kS7[d7] ^ d9) & 0x7f;
  // key_high7 must be at most 0x7f and key_low9 at most 0x1ff, or d9 would index past kS9; the
  // split K' halves meet this.
  d7 ^= key_high7;
  d9 ^= key_low9;
  d9 = kS9[d9] ^ d7;
  // The 16-bit result has 7 bits of d7 above 9 bits of d9.
  return d7 << 9 | d9;
}

// Reads a big-endian 16-bit word widened to 32 bits, so the bytes 0x12, 0x34 give 0x1234.
inline std::uint32_t LoadBe16(const std::uint8_t* p) { return std::uint32_t{p[0]} << 8 | p[1]; }

inline void StoreBe16(std::uint8_t* p, std::uint32_t w) {
  p[0] = static_cast<std::uint8_t>(w >> 8);
  p[1] = static_cast<std::uint8_t>(w);
}

}  // namespace

namespace misty1_paths {

// Only the portable path exists, so every other Path is reported unavailable.
bool Available(Path path) { return path == Path::kPortable; }

// The path argument is ignored, and every request goes to the portable RunBlocks.
void RunBlocks(const Misty1& cipher, Path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  cipher.RunBlocks(encrypt, in, out, count);
}

}  // namespace misty1_paths

// Zeroes the four key arrays and then calls the base class Wipe.
void Misty1::Wipe() {
  SecureFillObject(k_, 0);
  SecureFillObject(k_prime_, 0);
  SecureFillObject(k_prime_low_, 0);
  SecureFillObject(k_prime_high_, 0);
  BlockCipher64::Wipe();
}

void Misty1::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  // A key under 8 bits has not even one whole byte to copy.
  if (size_bits < 8) {
    // No key bytes at all: refused rather than keyed with an all-zero key by accident.
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  // Shorter keys are zero-padded on the right, and size_bits / 8 drops a partial byte, so a
  // 100-bit key copies 12 bytes and leaves 4 zero.
  std::uint8_t padded[16] = {};
  std::memcpy(padded, key, size_bits / 8);
  // K holds the key's eight big-endian 16-bit words: the bytes 0x00, 0x11 give K[0] = 0x0011.
  for (int i = 0; i < 8; ++i) k_[i] = std::uint32_t{padded[2 * i]} << 8 | padded[2 * i + 1];
  // All of K must exist before this loop, because K'[7] is keyed by K[0]; each K'[i] is FI of K[i]
  // under the low 9 and high 7 bits of the next word.
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t next = k_[(i + 1) % 8];
    k_prime_[i] = FI(k_[i], next & 0x1ff, next >> 9);
    // These are stored pre-split so that FO can hand FI its two key parts without masking them in
    // every round.
    k_prime_low_[i] = k_prime_[i] & 0x1ff;
    k_prime_high_[i] = k_prime_[i] >> 9;
  }
  // Clears the stack copy of the raw key.
  SecureFillObject(padded, 0);
}

// The block is handled as four 16-bit halves (d0 = h0:l0, d1 = h1:l1) held in 32-bit
// locals, so that no round packs or splits words.

// FO for round k: three FI layers keyed by K' with K masking around each; its output is
// XORed into (out_high, out_low).
[[gnu::always_inline]] inline void Misty1::FO(std::uint32_t high, std::uint32_t low, int k,
                                               std::uint32_t& out_high,
                                               std::uint32_t& out_low) const {
  // All key indices are taken mod 8: round 0 keys its three FI layers with K'[5], K'[1] and K'[3],
  // and masks with K[0], K[2], K[7] and K[4].
  const int a = (k + 5) % 8;
  const int b = (k + 1) % 8;
  const int c = (k + 3) % 8;
  std::uint32_t t0 = FI(high ^ k_[k], k_prime_low_[a], k_prime_high_[a]) ^ low;
  std::uint32_t t1 = FI(low ^ k_[(k + 2) % 8], k_prime_low_[b], k_prime_high_[b]) ^ t0;
  t0 = FI(t0 ^ k_[(k + 7) % 8], k_prime_low_[c], k_prime_high_[c]) ^ t1;
  // FO only XORs into the other half and never changes its inputs, so decryption needs no inverse
  // FO and calls the same function in reverse round order.
  out_high ^= t1 ^ k_[(k + 4) % 8];
  out_low ^= t0;
}

// FL layer k (0..9): even layers take K[k/2] and K'[(k/2 + 6) mod 8], odd layers
// K'[((k-1)/2 + 2) mod 8] and K[((k-1)/2 + 4) mod 8].
[[gnu::always_inline]] inline void Misty1::FL(std::uint32_t& high, std::uint32_t& low,
                                               int k) const {
  // Examples: layer 3 has h = 1 and uses K'[3] then K[5], while layer 8 has h = 4 and uses K[4]
  // then K'[2].
  const int h = k / 2;
  if (k % 2 == 0) {
    low ^= high & k_[h];
    high ^= low | k_prime_[(h + 6) % 8];
  } else {
    low ^= high & k_prime_[(h + 2) % 8];
    high ^= low | k_[(h + 4) % 8];
  }
}

// Reverses FL's two steps in the opposite order, restoring high first from the low value FL left,
// then low from the restored high.
[[gnu::always_inline]] inline void Misty1::FLInverse(std::uint32_t& high, std::uint32_t& low,
                                                      int k) const {
  const int h = k / 2;
  if (k % 2 == 0) {
    high ^= low | k_prime_[(h + 6) % 8];
    low ^= high & k_[h];
  } else {
    high ^= low | k_[(h + 4) % 8];
    low ^= high & k_prime_[(h + 2) % 8];
  }
}

// Keeps kBlocks blocks in parallel arrays and applies each step to all of them before the next
// step, so the table look-ups of independent blocks overlap.
template <int kBlocks>
// GCC's vectoriser would pack the blocks' words into vector lanes and unpack them again for
// every table look-up; the interleaving is meant for the scalar units.
[[gnu::optimize("no-tree-vectorize")]]
void Misty1::EncryptSome(const std::uint8_t* in, std::uint8_t* out) const {
  std::uint32_t h0[kBlocks], l0[kBlocks], h1[kBlocks], l1[kBlocks];
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    h0[b] = LoadBe16(in + 8 * b);
    l0[b] = LoadBe16(in + 8 * b + 2);
    h1[b] = LoadBe16(in + 8 * b + 4);
    l1[b] = LoadBe16(in + 8 * b + 6);
  }
  // Unrolled, every key index below is a constant.
#pragma GCC unroll 4
  for (int round = 0; round < 8; round += 2) {
    #pragma GCC unroll 4
    // Each pair of rounds applies FL layers round and round + 1 to the two halves, then FO from
    // the left half into the right, then from the right into the left.
    for (int b = 0; b < kBlocks; ++b) {
      FL(h0[b], l0[b], round);
      FL(h1[b], l1[b], round + 1);
    }
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) FO(h0[b], l0[b], round, h1[b], l1[b]);
    #pragma GCC unroll 4
    // This reads the h1/l1 values the previous loop just changed, so the two FO loops must keep
    // this order.
    for (int b = 0; b < kBlocks; ++b) FO(h1[b], l1[b], round + 1, h0[b], l0[b]);
  }
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    // FL layers 8 and 9 close the cipher, and the halves are then stored exchanged, with h1:l1
    // first.
    FL(h0[b], l0[b], 8);
    FL(h1[b], l1[b], 9);
    StoreBe16(out + 8 * b, h1[b]);
    StoreBe16(out + 8 * b + 2, l1[b]);
    StoreBe16(out + 8 * b + 4, h0[b]);
    StoreBe16(out + 8 * b + 6, l0[b]);
  }
}

template <int kBlocks>
[[gnu::optimize("no-tree-vectorize")]]
void Misty1::DecryptSome(const std::uint8_t* in, std::uint8_t* out) const {
  std::uint32_t h0[kBlocks], l0[kBlocks], h1[kBlocks], l1[kBlocks];
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    // The input is read with its halves exchanged to mirror EncryptSome's store, and the final FL
    // layers 8 and 9 are undone first.
    h1[b] = LoadBe16(in + 8 * b);
    l1[b] = LoadBe16(in + 8 * b + 2);
    h0[b] = LoadBe16(in + 8 * b + 4);
    l0[b] = LoadBe16(in + 8 * b + 6);
    FLInverse(h0[b], l0[b], 8);
    FLInverse(h1[b], l1[b], 9);
  }
#pragma GCC unroll 4
  // The round pairs run 6, 4, 2, 0, and each one undoes its encrypting pair by repeating the two
  // FOs in the opposite order and then inverting the FL layers.
  for (int round = 6; round >= 0; round -= 2) {
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) FO(h1[b], l1[b], round + 1, h0[b], l0[b]);
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) FO(h0[b], l0[b], round, h1[b], l1[b]);
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) {
      FLInverse(h0[b], l0[b], round);
      FLInverse(h1[b], l1[b], round + 1);
    }
  }
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    StoreBe16(out + 8 * b, h0[b]);
    StoreBe16(out + 8 * b + 2, l0[b]);
    StoreBe16(out + 8 * b + 4, h1[b]);
    StoreBe16(out + 8 * b + 6, l1[b]);
  }
}

// Splits each word into 16-bit halves, so w0 = 0x01234567 gives a = 0x0123 and b = 0x4567; the
// rounds are the same as EncryptSome<1>, applied to registers instead of bytes.
void Misty1::EncryptWords(std::uint32_t& w0, std::uint32_t& w1) const {
  std::uint32_t a = w0 >> 16, b = w0 & 0xFFFF, c = w1 >> 16, d = w1 & 0xFFFF;
#pragma GCC unroll 4
  for (int round = 0; round < 8; round += 2) {
    FL(a, b, round);
    FL(c, d, round + 1);
    FO(a, b, round, c, d);
    FO(c, d, round + 1, a, b);
  }
  FL(a, b, 8);
  FL(c, d, 9);
  // The halves leave exchanged.
  w0 = c << 16 | d;
  w1 = a << 16 | b;
}

// Flattened, so that the one-block function is inlined into the serial loop rather than
// called for every block (the chaining words would pass through memory).
[[gnu::flatten]] void Misty1::EncryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                         std::size_t size) {
  CheckInitialized();
  // The chaining words are big-endian, matching LoadBe16 in the block path, so w0's high half
  // holds the block's first two bytes.
  SerialCbcEncrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& w0, std::uint32_t& w1) { EncryptWords(w0, w1); });
}

[[gnu::flatten]] void Misty1::EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out,
                                             std::size_t size) {
  CheckInitialized();
  // CFB with 8-bit feedback needs one full block encryption for each byte, which makes the inlined
  // EncryptWords matter more here than in CBC.
  SerialCfb8Encrypt64<WordOrder::kBigEndian>(
      mutable_chain_value(), in, out, size,
      [this](std::uint32_t& w0, std::uint32_t& w1) { EncryptWords(w0, w1); });
}

void Misty1::RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t count) const {
  // Blocks go to the interleaved path in groups of four, then the remaining 0 to 3 go one at a
  // time: a count of 10 runs two groups (64 bytes) and then two single blocks, and a count of 0
  // does nothing.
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

// This is the same single-block code that RunBlocks uses for its remainder.
void Misty1::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) { EncryptSome<1>(in, out); }

void Misty1::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) { DecryptSome<1>(in, out); }

void Misty1::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(true, in, out, count);
}

void Misty1::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(false, in, out, count);
}

bool Misty1::KnownAnswerTest() const {
  // RFC 2994's example: two blocks under one key, the object keyed once.
  static constexpr std::uint8_t kKey[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                            0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  static constexpr std::uint8_t kPlain[2][8] = {
      {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef},
      {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10},
  };
  static constexpr std::uint8_t kCipher[2][8] = {
      {0x8b, 0x1d, 0xa5, 0xf5, 0x6a, 0xb3, 0xd0, 0x7c},
      {0x04, 0xb6, 0x82, 0x40, 0xb1, 0x3b, 0xe9, 0x5d},
  };
  Misty1 cipher;
  // The cipher is keyed once and reused for both blocks, so the second block also checks that the
  // earlier calls left the key schedule unchanged.
  cipher.Init(kKey, 128);
  bool ok = true;
  for (int i = 0; i < 2; ++i) {
    std::uint8_t block[8];
    cipher.EncryptECB(kPlain[i], block);
    // Once ok is false, the && skips the later comparisons, although the encryptions still run.
    ok = ok && std::memcmp(block, kCipher[i], 8) == 0;
    // Decrypts in place, overwriting the ciphertext in block.
    cipher.DecryptECB(block, block);
    ok = ok && std::memcmp(block, kPlain[i], 8) == 0;
  }
  // Clears the local key schedule before the result is returned.
  cipher.Wipe();
  return ok;
}

}  // namespace quillan
