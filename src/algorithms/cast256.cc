/*
 * Implements the CAST-256 block cipher behind the frame's 128-bit block interface. ExpandKey turns
 * up to 32 key bytes into twelve quad-rounds of rotation and masking subkeys by running the key
 * schedule's octaves with compile-time constants, and the block transforms read only those two
 * arrays. One templated routine, CryptLanes, does both directions for one block or several at
 * once, and the single-block, multi-block and serial CBC entry points all call it. The constructor
 * and Wipe fill the subkeys with 0xFF, and the destructor wipes again when Initialized() holds.
 */
#include "algorithms/cast256.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "algorithms/cast256_tables.h"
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

using cast256::kSbox;

// The three round-function types; the rotation amount is below 32.
inline std::uint32_t F1(std::uint32_t d, std::uint32_t kr, std::uint32_t km) {
  // F1 adds the masking subkey to the data word before rotating. F2 and F3 differ only in that
  // first operation (exclusive or, then subtraction) and in how they combine the four S-box
  // outputs, so the three are not interchangeable.
  const std::uint32_t i = std::rotl(km + d, static_cast<int>(kr));
  // The top byte of the rotated value indexes S1 and the low byte indexes S4; the additions and
  // subtractions wrap modulo 2^32.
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

// Because it is constexpr and initializes kSchedule, this runs at compile time. cm wraps modulo
// 2^32 as it grows, and cr steps by 17 modulo 32 (19, 4, 21, 6 and so on), so every stored
// rotation is a valid amount.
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

// Runs the vectors on a fresh local instance, so this object's key and subkeys are left as they
// were and the method can stay const.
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
  // Only whole bytes count, and at most 32 are copied; the rest of padded stays zero. A 128-bit
  // key becomes 16 key bytes followed by 16 zero bytes, and 130 bits copies 16 bytes.
  std::memcpy(padded, key, std::min<std::size_t>(size_bits / 8, sizeof(padded)));
  // k[0..7] are the words A..H.
  std::uint32_t k[8];
  for (int i = 0; i < 8; ++i) k[i] = LoadBe32(padded + 4 * i);
  // One octave updates the words in the order G, F, E, D, C, B, A, H, each step reading the word
  // the previous step just changed, so the statements cannot be reordered.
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
  // Quad-round i consumes octaves 2i and 2i+1, so the 12 quad-rounds use all 24 rows of kSchedule
  // and each quad-round's subkeys come from the state after its second octave.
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
  // Clears the stack copies of the key and the schedule's working words once the subkeys are
  // stored.
  SecureFillObject(padded, 0);
  SecureFillObject(k, 0);
}

namespace {

// How many blocks the multi-block transform keeps in flight.
constexpr int kLanes = 4;

// The quad-rounds on N independent blocks, interleaved so that one block's lookups overlap
// the others' dependency chains. Decryption runs the quad-rounds backwards with Q and QBAR
// swapped (with the same subkeys they undo each other).
template <bool kDecrypt, int N>
[[gnu::always_inline]] inline void CryptLanes(const std::uint32_t (*rotation)[4],
                                              const std::uint32_t (*masking)[4],
                                              const std::uint8_t* in, std::uint8_t* out) {
  constexpr int kQuadRounds = Cast256::kQuadRounds;
  std::uint32_t a[N], b[N], c[N], d[N];
  for (int j = 0; j < N; ++j) {
    a[j] = LoadBe32(in + 16 * j);
    b[j] = LoadBe32(in + 16 * j + 4);
    c[j] = LoadBe32(in + 16 * j + 8);
    d[j] = LoadBe32(in + 16 * j + 12);
  }
  for (int step = 0; step < kQuadRounds; ++step) {
    const int i = kDecrypt ? kQuadRounds - 1 - step : step;
    const std::uint32_t* kr = rotation[i];
    const std::uint32_t* km = masking[i];
    // Encryption runs Q for the first six quad-rounds and QBAR for the last six; decryption flips
    // that choice. For example, decryption's first step has i = 11; (11 < 6) is false and differs
    // from kDecrypt, so it runs Q to undo the last QBAR.
    if ((i < kQuadRounds / 2) != kDecrypt) {  // Q
      // Each line finishes one round for every lane before the next round starts, because the next
      // round reads the word this one changed.
      for (int j = 0; j < N; ++j) c[j] ^= F1(d[j], kr[0], km[0]);
      for (int j = 0; j < N; ++j) b[j] ^= F2(c[j], kr[1], km[1]);
      for (int j = 0; j < N; ++j) a[j] ^= F3(b[j], kr[2], km[2]);
      for (int j = 0; j < N; ++j) d[j] ^= F1(a[j], kr[3], km[3]);
    } else {  // QBAR
      for (int j = 0; j < N; ++j) d[j] ^= F1(a[j], kr[3], km[3]);
      for (int j = 0; j < N; ++j) a[j] ^= F3(b[j], kr[2], km[2]);
      for (int j = 0; j < N; ++j) b[j] ^= F2(c[j], kr[1], km[1]);
      for (int j = 0; j < N; ++j) c[j] ^= F1(d[j], kr[0], km[0]);
    }
  }
  // Words are stored back big-endian, matching the loads.
  for (int j = 0; j < N; ++j) {
    StoreBe32(out + 16 * j, a[j]);
    StoreBe32(out + 16 * j + 4, b[j]);
    StoreBe32(out + 16 * j + 8, c[j]);
    StoreBe32(out + 16 * j + 12, d[j]);
  }
}

template <bool kDecrypt>
void CryptBlocks(const std::uint32_t (*rotation)[4], const std::uint32_t (*masking)[4],
                 const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  // Full groups of four blocks go first, then any remainder one block at a time. For count 10 that
  // is two groups of four and then two single blocks; count 0 enters neither loop.
  for (; count >= kLanes; count -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
    CryptLanes<kDecrypt, kLanes>(rotation, masking, in, out);
  }
  for (; count > 0; --count, in += 16, out += 16) {
    CryptLanes<kDecrypt, 1>(rotation, masking, in, out);
  }
}

}  // namespace

void Cast256::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  CheckInitialized();
  // The lambda runs the same single-lane encryption as EncryptBlock with this object's subkeys, so
  // each block matches what EncryptBlock would give.
  SerialCbcEncrypt<16>(mutable_chain_value(), in, out, size,
                       [this](const std::uint8_t* from, std::uint8_t* to) {
                         CryptLanes<false, 1>(rotation_, masking_, from, to);
                       });
}

void Cast256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  CryptLanes<false, 1>(rotation_, masking_, in, out);
}

void Cast256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  CryptLanes<true, 1>(rotation_, masking_, in, out);
}

void Cast256::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  CryptBlocks<false>(rotation_, masking_, in, out, count);
}

void Cast256::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  CryptBlocks<true>(rotation_, masking_, in, out, count);
}

}  // namespace quillan
