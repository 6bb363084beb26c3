#include "algorithms/ice.h"

#include <cstring>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

// S-box moduli (degree-8 polynomials over GF(2)) and XOR offsets, by S-box and row.
constexpr std::uint16_t kSboxModulus[4][4] = {
    {0x14d, 0x139, 0x1f9, 0x171},
    {0x17b, 0x177, 0x13f, 0x187},
    {0x169, 0x1bd, 0x1c3, 0x18d},
    {0x18d, 0x1a9, 0x18b, 0x1f9},
};
constexpr std::uint8_t kSboxXor[4][4] = {
    {0x83, 0x85, 0x9b, 0xcd},
    {0xcc, 0xa7, 0xad, 0x41},
    {0x4b, 0x2e, 0xd4, 0x33},
    {0xea, 0xcb, 0x2e, 0x04},
};

// P-box: bit j of an S-box output word moves to the bit set in kPbox[j].
constexpr std::uint32_t kPbox[32] = {
    0x00000001, 0x00000080, 0x00000400, 0x00002000, 0x00080000, 0x00200000, 0x01000000,
    0x40000000, 0x00000008, 0x00000020, 0x00000100, 0x00004000, 0x00010000, 0x00800000,
    0x04000000, 0x20000000, 0x00000004, 0x00000010, 0x00000200, 0x00008000, 0x00020000,
    0x00400000, 0x08000000, 0x10000000, 0x00000002, 0x00000040, 0x00000800, 0x00001000,
    0x00040000, 0x00100000, 0x02000000, 0x80000000,
};

// Key rotation: row 0 builds the first eight subkeys of a key group, row 1 the mirrored eight.
constexpr int kKeyRotation[2][8] = {
    {0, 1, 2, 3, 2, 1, 3, 0},
    {1, 3, 2, 0, 3, 1, 0, 2},
};

// Product of a and b in GF(2^8) modulo the polynomial m.
unsigned GfMultiply(unsigned a, unsigned b, unsigned m) {
  unsigned result = 0;
  while (b != 0) {
    if (b & 1) result ^= a;
    a <<= 1;
    b >>= 1;
    if (a >= 256) a ^= m;
  }
  return result;
}

// b to the 7th power in GF(2^8) modulo m.
unsigned GfPower7(unsigned b, unsigned m) {
  unsigned x = GfMultiply(b, b, m);  // b^2
  x = GfMultiply(b, x, m);           // b^3
  x = GfMultiply(x, x, m);           // b^6
  return GfMultiply(b, x, m);        // b^7
}

std::uint32_t Permute(std::uint32_t x) {
  std::uint32_t result = 0;
  for (int bit = 0; x != 0; ++bit, x >>= 1) {
    if (x & 1) result |= kPbox[bit];
  }
  return result;
}

IceSboxes BuildSboxes() {
  IceSboxes s;
  for (unsigned i = 0; i < 1024; ++i) {
    const unsigned column = (i >> 1) & 0xff;
    const unsigned row = (i & 1) | ((i & 0x200) >> 8);
    for (int box = 0; box < 4; ++box) {
      const std::uint32_t v = GfPower7(column ^ kSboxXor[box][row], kSboxModulus[box][row]);
      s.box[box][i] = Permute(v << (24 - 8 * box));
    }
  }
  return s;
}

// Builds eight consecutive subkeys from the four 16-bit key words kb with one rotation row.
// kb is consumed bit by bit and left rotated (and complemented) for the next build.
void BuildSubkeys(std::uint16_t kb[4], const int rotation[8], std::uint32_t (*subkeys)[3]) {
  for (int m = 0; m < 8; ++m) {
    std::uint32_t* subkey = subkeys[m];
    subkey[0] = subkey[1] = subkey[2] = 0;
    for (int j = 0; j < 15; ++j) {
      std::uint32_t& word = subkey[j % 3];
      for (int k = 0; k < 4; ++k) {
        std::uint16_t& key_word = kb[(rotation[m] + k) & 3];
        const unsigned bit = key_word & 1;
        word = (word << 1) | bit;
        key_word = static_cast<std::uint16_t>((key_word >> 1) | ((bit ^ 1) << 15));
      }
    }
  }
}

// Forms kb[3], kb[2], kb[1], kb[0] from the eight big-endian byte pairs at key.
void LoadKeyWords(const std::uint8_t* key, std::uint16_t kb[4]) {
  for (int i = 0; i < 4; ++i) {
    kb[3 - i] = static_cast<std::uint16_t>(key[2 * i] << 8 | key[2 * i + 1]);
  }
}

// The round function on 20-bit expansions of p, with a keyed swap of their bits.
inline std::uint32_t RoundFunction(const IceSboxes& s, std::uint32_t p,
                                   const std::uint32_t subkey[3]) {
  const std::uint32_t tl = ((p >> 16) & 0x3ff) | (((p >> 14) | (p << 18)) & 0xffc00);
  const std::uint32_t tr = (p & 0x3ff) | ((p << 2) & 0xffc00);
  std::uint32_t al = subkey[2] & (tl ^ tr);
  std::uint32_t ar = al ^ tr;
  al ^= tl;
  al ^= subkey[0];
  ar ^= subkey[1];
  return s.box[0][al >> 10] | s.box[1][al & 0x3ff] | s.box[2][ar >> 10] | s.box[3][ar & 0x3ff];
}

}  // namespace

const IceSboxes& GetIceSboxes() {
  static const IceSboxes sboxes = BuildSboxes();
  return sboxes;
}

CustomIce::CustomIce(int level)
    : subkeys_{}, level_(level), sboxes_(GetIceSboxes()) {}

void CustomIce::Wipe() {
  SecureFillObject(subkeys_, 0);
  SecureFillObject(rounds_, 0);
  BlockCipher64::Wipe();
}

void CustomIce::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  if (size_bits < 8) {
    // No key bytes at all: refused rather than keyed with an all-zero key by accident.
    Wipe();
    throw CipherError(kInvalidKeySize);
  }
  std::uint8_t padded[8 * kMaxLevel] = {};
  std::memcpy(padded, key, size_bits / 8);
  std::uint16_t kb[4];
  if (level_ == 0) {
    rounds_ = 8;
    LoadKeyWords(padded, kb);
    BuildSubkeys(kb, kKeyRotation[0], subkeys_);
  } else {
    rounds_ = 16 * level_;
    for (int i = 0; i < level_; ++i) {
      LoadKeyWords(padded + 8 * i, kb);
      BuildSubkeys(kb, kKeyRotation[0], subkeys_ + 8 * i);
      // The mirrored build continues from kb as the first build left it.
      BuildSubkeys(kb, kKeyRotation[1], subkeys_ + rounds_ - 8 - 8 * i);
    }
  }
  SecureFillObject(padded, 0);
  SecureFillObject(kb, 0);
}

template <int kBlocks>
// GCC's vectoriser would pack the blocks' words into vector lanes and unpack them again for
// every table look-up; the interleaving is meant for the scalar units.
[[gnu::optimize("no-tree-vectorize")]]
void CustomIce::Transform(bool encrypt, const std::uint8_t* in, std::uint8_t* out) const {
  std::uint32_t l[kBlocks], r[kBlocks];
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    l[b] = LoadBe32(in + 8 * b);
    r[b] = LoadBe32(in + 8 * b + 4);
  }
  // Decryption runs the same rounds with the subkeys in reverse order.
  const int first = encrypt ? 0 : rounds_ - 1;
  const int step = encrypt ? 1 : -1;
  for (int i = 0, k = first; i < rounds_; i += 2, k += 2 * step) {
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) l[b] ^= RoundFunction(sboxes_, r[b], subkeys_[k]);
    #pragma GCC unroll 4
    for (int b = 0; b < kBlocks; ++b) r[b] ^= RoundFunction(sboxes_, l[b], subkeys_[k + step]);
  }
  #pragma GCC unroll 4
  for (int b = 0; b < kBlocks; ++b) {
    StoreBe32(out + 8 * b, r[b]);
    StoreBe32(out + 8 * b + 4, l[b]);
  }
}

void CustomIce::RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t count) const {
  for (; count >= 4; count -= 4, in += 32, out += 32) Transform<4>(encrypt, in, out);
  for (; count > 0; --count, in += 8, out += 8) Transform<1>(encrypt, in, out);
}

void CustomIce::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  Transform<1>(true, in, out);
}

void CustomIce::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  Transform<1>(false, in, out);
}

void CustomIce::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(true, in, out, count);
}

void CustomIce::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  RunBlocks(false, in, out, count);
}

namespace ice_paths {

bool Available(Path path) { return path == Path::kPortable; }

void RunBlocks(const CustomIce& cipher, Path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count) {
  cipher.RunBlocks(encrypt, in, out, count);
}

}  // namespace ice_paths

namespace {

constexpr std::uint8_t kTestPlain[8] = {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};

}  // namespace

bool Ice::KnownAnswerTest() const {
  static constexpr std::uint8_t kKey[8] = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x23, 0x45, 0x67};
  static constexpr std::uint8_t kCipher[8] = {0x7d, 0x6e, 0xf1, 0xef, 0x30, 0xd4, 0x7a, 0x96};
  Ice cipher;
  return CheckBlockVector(cipher, kKey, 64, kTestPlain, kCipher);
}

bool ThinIce::KnownAnswerTest() const {
  static constexpr std::uint8_t kKey[8] = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x23, 0x45, 0x67};
  static constexpr std::uint8_t kCipher[8] = {0xde, 0x24, 0x0d, 0x83, 0xa0, 0x0a, 0x9c, 0xc0};
  ThinIce cipher;
  return CheckBlockVector(cipher, kKey, 64, kTestPlain, kCipher);
}

bool Ice2::KnownAnswerTest() const {
  static constexpr std::uint8_t kKey[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                            0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  static constexpr std::uint8_t kCipher[8] = {0xf9, 0x48, 0x40, 0xd8, 0x69, 0x72, 0xf2, 0x1c};
  Ice2 cipher;
  return CheckBlockVector(cipher, kKey, 128, kTestPlain, kCipher);
}

}  // namespace quillan
