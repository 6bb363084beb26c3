#include "algorithms/serpent.h"

#include <array>
#include <bit>

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

// The four words of the block (or of a subkey); word k holds bit k of all 32 nibbles.
using Words = std::array<std::uint32_t, 4>;

constexpr std::uint32_t kPhi = 0x9E3779B9;  // the fractional part of the golden ratio

// The S-boxes as Boolean instruction sequences (Osvik, "Speeding up Serpent"), each applying
// the 4-bit table to the 32 nibbles at once: nibble j is bit j of x[0] (least significant)
// to bit j of x[3]. Five registers; the result is gathered back into x in bit order.

// S-box 0 on 32 bitsliced nibbles.
inline void S0(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r3 ^= r0;
  r4 = r1;
  r1 &= r3;
  r4 ^= r2;
  r1 ^= r0;
  r0 |= r3;
  r0 ^= r4;
  r4 ^= r3;
  r3 ^= r2;
  r2 |= r1;
  r2 ^= r4;
  r4 = ~r4;
  r4 |= r1;
  r1 ^= r3;
  r1 ^= r4;
  r3 |= r0;
  r1 ^= r3;
  r4 ^= r3;
  x = {r1, r4, r2, r0};
}

// S-box 1 on 32 bitsliced nibbles.
inline void S1(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r0 = ~r0;
  r2 = ~r2;
  r4 = r0;
  r0 &= r1;
  r2 ^= r0;
  r0 |= r3;
  r3 ^= r2;
  r1 ^= r0;
  r0 ^= r4;
  r4 |= r1;
  r1 ^= r3;
  r2 |= r0;
  r2 &= r4;
  r0 ^= r1;
  r1 &= r2;
  r1 ^= r0;
  r0 &= r2;
  r0 ^= r4;
  x = {r2, r0, r3, r1};
}

// S-box 2 on 32 bitsliced nibbles.
inline void S2(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r4 = r0;
  r0 &= r2;
  r0 ^= r3;
  r2 ^= r1;
  r2 ^= r0;
  r3 |= r4;
  r3 ^= r1;
  r4 ^= r2;
  r1 = r3;
  r3 |= r4;
  r3 ^= r0;
  r0 &= r1;
  r4 ^= r0;
  r1 ^= r3;
  r1 ^= r4;
  r4 = ~r4;
  x = {r2, r3, r1, r4};
}

// S-box 3 on 32 bitsliced nibbles.
inline void S3(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r4 = r0;
  r0 |= r3;
  r3 ^= r1;
  r1 &= r4;
  r4 ^= r2;
  r2 ^= r3;
  r3 &= r0;
  r4 |= r1;
  r3 ^= r4;
  r0 ^= r1;
  r4 &= r0;
  r1 ^= r3;
  r4 ^= r2;
  r1 |= r0;
  r1 ^= r2;
  r0 ^= r3;
  r2 = r1;
  r1 |= r3;
  r1 ^= r0;
  x = {r1, r2, r3, r4};
}

// S-box 4 on 32 bitsliced nibbles.
inline void S4(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r1 ^= r3;
  r3 = ~r3;
  r2 ^= r3;
  r3 ^= r0;
  r4 = r1;
  r1 &= r3;
  r1 ^= r2;
  r4 ^= r3;
  r0 ^= r4;
  r2 &= r4;
  r2 ^= r0;
  r0 &= r1;
  r3 ^= r0;
  r4 |= r1;
  r4 ^= r0;
  r0 |= r3;
  r0 ^= r2;
  r2 &= r3;
  r0 = ~r0;
  r4 ^= r2;
  x = {r1, r4, r0, r3};
}

// S-box 5 on 32 bitsliced nibbles.
inline void S5(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r0 ^= r1;
  r1 ^= r3;
  r3 = ~r3;
  r4 = r1;
  r1 &= r0;
  r2 ^= r3;
  r1 ^= r2;
  r2 |= r4;
  r4 ^= r3;
  r3 &= r1;
  r3 ^= r0;
  r4 ^= r1;
  r4 ^= r2;
  r2 ^= r0;
  r0 &= r3;
  r2 = ~r2;
  r0 ^= r4;
  r4 |= r3;
  r2 ^= r4;
  x = {r1, r3, r0, r2};
}

// S-box 6 on 32 bitsliced nibbles.
inline void S6(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r2 = ~r2;
  r4 = r3;
  r3 &= r0;
  r0 ^= r4;
  r3 ^= r2;
  r2 |= r4;
  r1 ^= r3;
  r2 ^= r0;
  r0 |= r1;
  r2 ^= r1;
  r4 ^= r0;
  r0 |= r3;
  r0 ^= r2;
  r4 ^= r3;
  r4 ^= r0;
  r3 = ~r3;
  r2 &= r4;
  r2 ^= r3;
  x = {r0, r1, r4, r2};
}

// S-box 7 on 32 bitsliced nibbles.
inline void S7(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r4 = r2;
  r2 &= r1;
  r2 ^= r3;
  r3 &= r1;
  r4 ^= r2;
  r2 ^= r1;
  r1 ^= r0;
  r0 |= r4;
  r0 ^= r2;
  r3 ^= r1;
  r2 ^= r3;
  r3 &= r0;
  r3 ^= r4;
  r4 ^= r2;
  r2 &= r0;
  r4 = ~r4;
  r2 ^= r4;
  r4 &= r0;
  r1 ^= r3;
  r4 ^= r1;
  x = {r2, r4, r3, r0};
}

// The inverse of S-box 0 on 32 bitsliced nibbles.
inline void InvS0(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r2 = ~r2;
  r4 = r1;
  r1 |= r0;
  r4 = ~r4;
  r1 ^= r2;
  r2 |= r4;
  r1 ^= r3;
  r0 ^= r4;
  r2 ^= r0;
  r0 &= r3;
  r4 ^= r0;
  r0 |= r1;
  r0 ^= r2;
  r3 ^= r4;
  r2 ^= r1;
  r3 ^= r0;
  r3 ^= r1;
  r2 &= r3;
  r4 ^= r2;
  x = {r0, r4, r1, r3};
}

// The inverse of S-box 1 on 32 bitsliced nibbles.
inline void InvS1(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r4 = r1;
  r1 ^= r3;
  r3 &= r1;
  r4 ^= r2;
  r3 ^= r0;
  r0 |= r1;
  r2 ^= r3;
  r0 ^= r4;
  r0 |= r2;
  r1 ^= r3;
  r0 ^= r1;
  r1 |= r3;
  r1 ^= r0;
  r4 = ~r4;
  r4 ^= r1;
  r1 |= r0;
  r1 ^= r0;
  r1 |= r4;
  r3 ^= r1;
  x = {r4, r0, r3, r2};
}

// The inverse of S-box 2 on 32 bitsliced nibbles.
inline void InvS2(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r2 ^= r3;
  r3 ^= r0;
  r4 = r3;
  r3 &= r2;
  r3 ^= r1;
  r1 |= r2;
  r1 ^= r4;
  r4 &= r3;
  r2 ^= r3;
  r4 &= r0;
  r4 ^= r2;
  r2 &= r1;
  r2 |= r0;
  r3 = ~r3;
  r2 ^= r3;
  r0 ^= r3;
  r0 &= r1;
  r3 ^= r4;
  r3 ^= r0;
  x = {r1, r4, r2, r3};
}

// The inverse of S-box 3 on 32 bitsliced nibbles.
inline void InvS3(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r4 = r2;
  r2 ^= r1;
  r1 &= r2;
  r1 ^= r0;
  r0 &= r4;
  r4 ^= r3;
  r3 |= r1;
  r3 ^= r2;
  r0 ^= r4;
  r2 ^= r0;
  r0 |= r3;
  r0 ^= r1;
  r4 ^= r2;
  r2 &= r3;
  r1 |= r3;
  r1 ^= r2;
  r4 ^= r0;
  r2 ^= r4;
  x = {r3, r0, r2, r1};
}

// The inverse of S-box 4 on 32 bitsliced nibbles.
inline void InvS4(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r4 = r2;
  r2 &= r3;
  r2 ^= r1;
  r1 |= r3;
  r1 &= r0;
  r4 ^= r2;
  r4 ^= r1;
  r1 &= r2;
  r0 = ~r0;
  r3 ^= r4;
  r1 ^= r3;
  r3 &= r0;
  r3 ^= r2;
  r0 ^= r1;
  r2 &= r0;
  r3 ^= r0;
  r2 ^= r4;
  r2 |= r3;
  r3 ^= r0;
  r2 ^= r1;
  x = {r0, r3, r2, r4};
}

// The inverse of S-box 5 on 32 bitsliced nibbles.
inline void InvS5(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r1 = ~r1;
  r4 = r3;
  r2 ^= r1;
  r3 |= r0;
  r3 ^= r2;
  r2 |= r1;
  r2 &= r0;
  r4 ^= r3;
  r2 ^= r4;
  r4 |= r0;
  r4 ^= r1;
  r1 &= r2;
  r1 ^= r3;
  r4 ^= r2;
  r3 &= r4;
  r4 ^= r1;
  r3 ^= r0;
  r3 ^= r4;
  r4 = ~r4;
  x = {r1, r4, r3, r2};
}

// The inverse of S-box 6 on 32 bitsliced nibbles.
inline void InvS6(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r0 ^= r2;
  r4 = r2;
  r2 &= r0;
  r4 ^= r3;
  r2 = ~r2;
  r3 ^= r1;
  r2 ^= r3;
  r4 |= r0;
  r0 ^= r2;
  r3 ^= r4;
  r4 ^= r1;
  r1 &= r3;
  r1 ^= r0;
  r0 ^= r3;
  r0 |= r2;
  r3 ^= r1;
  r4 ^= r0;
  x = {r1, r2, r4, r3};
}

// The inverse of S-box 7 on 32 bitsliced nibbles.
inline void InvS7(Words& x) {
  std::uint32_t r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
  r4 = r2;
  r2 ^= r0;
  r0 &= r3;
  r2 = ~r2;
  r4 |= r3;
  r3 ^= r1;
  r1 |= r0;
  r0 ^= r2;
  r2 &= r4;
  r1 ^= r2;
  r2 ^= r0;
  r0 |= r2;
  r3 &= r4;
  r0 ^= r3;
  r4 ^= r1;
  r3 ^= r4;
  r4 |= r0;
  r3 ^= r2;
  r4 ^= r2;
  x = {r3, r0, r1, r4};
}


inline void KeyMix(Words& x, const std::uint32_t k[4]) {
  x[0] ^= k[0];
  x[1] ^= k[1];
  x[2] ^= k[2];
  x[3] ^= k[3];
}

inline void LinearTransform(Words& x) {
  x[0] = std::rotl(x[0], 13);
  x[2] = std::rotl(x[2], 3);
  x[1] ^= x[0] ^ x[2];
  x[3] ^= x[2] ^ (x[0] << 3);
  x[1] = std::rotl(x[1], 1);
  x[3] = std::rotl(x[3], 7);
  x[0] ^= x[1] ^ x[3];
  x[2] ^= x[3] ^ (x[1] << 7);
  x[0] = std::rotl(x[0], 5);
  x[2] = std::rotl(x[2], 22);
}

inline void InverseLinearTransform(Words& x) {
  x[2] = std::rotr(x[2], 22);
  x[0] = std::rotr(x[0], 5);
  x[2] ^= x[3] ^ (x[1] << 7);
  x[0] ^= x[1] ^ x[3];
  x[3] = std::rotr(x[3], 7);
  x[1] = std::rotr(x[1], 1);
  x[3] ^= x[2] ^ (x[0] << 3);
  x[1] ^= x[0] ^ x[2];
  x[2] = std::rotr(x[2], 3);
  x[0] = std::rotr(x[0], 13);
}

// One forward round: key mixing, the round's S-box, the linear transformation.
template <void (*kSbox)(Words&)>
inline void Round(Words& x, const std::uint32_t k[4]) {
  KeyMix(x, k);
  kSbox(x);
  LinearTransform(x);
}

template <void (*kInvSbox)(Words&)>
inline void InverseRound(Words& x, const std::uint32_t k[4]) {
  InverseLinearTransform(x);
  kInvSbox(x);
  KeyMix(x, k);
}

// Passes a prekey through S-box n (the key schedule chooses the box at run time).
void ApplySbox(int n, Words& x) {
  switch (n) {
    case 0: S0(x); break;
    case 1: S1(x); break;
    case 2: S2(x); break;
    case 3: S3(x); break;
    case 4: S4(x); break;
    case 5: S5(x); break;
    case 6: S6(x); break;
    default: S7(x); break;
  }
}

constexpr HexBlockVector kVectors[] = {
    {"ffeeddccbbaa99887766554433221100", 128, "1032547698badcfeefcdab8967452301",
     "d5baa00a4bb9d8a7c981c8dc90d89d92"},
    {"8899aabbccddeeffffeeddccbbaa99887766554433221100", 192,
     "1032547698badcfeefcdab8967452301", "da860842b720802bf404a4c71034879a"},
    {"00112233445566778899aabbccddeeffffeeddccbbaa99887766554433221100", 256,
     "1032547698badcfeefcdab8967452301", "93df9a3cafe387bd999eebe393a17fca"},
};

}  // namespace

void SerpentSubkeys(const std::uint8_t* key, std::uint32_t size_bits, Serpent::Subkeys subkeys) {
  // w[0..7] is the padded key, w[8..139] the prekeys.
  std::uint32_t w[8 + 4 * Serpent::kSubkeyCount] = {};
  std::uint8_t padded[32] = {};
  for (std::uint32_t i = 0; i < size_bits / 8; ++i) padded[i] = key[i];
  for (int i = 0; i < 8; ++i) w[i] = LoadLe32(padded + 4 * i);
  if (size_bits < 256) {
    const std::uint32_t bit = 1u << (size_bits % 32);
    w[size_bits / 32] = (w[size_bits / 32] & (bit - 1)) | bit;
  }
  for (std::uint32_t i = 8; i < std::size(w); ++i) {
    w[i] = std::rotl(w[i - 8] ^ w[i - 5] ^ w[i - 3] ^ w[i - 1] ^ kPhi ^ (i - 8), 11);
  }
  // Subkey i goes through S-box (3 - i) mod 8: S3, S2, S1, S0, S7, S6, ...
  for (int i = 0; i < Serpent::kSubkeyCount; ++i) {
    Words x = {w[8 + 4 * i], w[9 + 4 * i], w[10 + 4 * i], w[11 + 4 * i]};
    ApplySbox((35 - i) % 8, x);
    for (int j = 0; j < 4; ++j) subkeys[i][j] = x[j];
    SecureFillObject(x, 0);
  }
  SecureFillObject(w, 0);
  SecureFillObject(padded, 0);
}

bool Serpent::KnownAnswerTest() const {
  Serpent cipher;
  return CheckBlockVectors(cipher, kVectors);
}

void Serpent::Wipe() {
  SecureFillObject(k_, 0);
  BlockCipher128::Wipe();
}

void Serpent::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  SerpentSubkeys(key, size_bits, k_);
}

void Serpent::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  Words x = {LoadLe32(in), LoadLe32(in + 4), LoadLe32(in + 8), LoadLe32(in + 12)};
  for (int r = 0; r < 24; r += 8) {
    Round<S0>(x, k_[r]);
    Round<S1>(x, k_[r + 1]);
    Round<S2>(x, k_[r + 2]);
    Round<S3>(x, k_[r + 3]);
    Round<S4>(x, k_[r + 4]);
    Round<S5>(x, k_[r + 5]);
    Round<S6>(x, k_[r + 6]);
    Round<S7>(x, k_[r + 7]);
  }
  Round<S0>(x, k_[24]);
  Round<S1>(x, k_[25]);
  Round<S2>(x, k_[26]);
  Round<S3>(x, k_[27]);
  Round<S4>(x, k_[28]);
  Round<S5>(x, k_[29]);
  Round<S6>(x, k_[30]);
  // The last round replaces the linear transformation by a final key mixing.
  KeyMix(x, k_[31]);
  S7(x);
  KeyMix(x, k_[32]);
  for (int i = 0; i < 4; ++i) StoreLe32(out + 4 * i, x[i]);
}

void Serpent::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  Words x = {LoadLe32(in), LoadLe32(in + 4), LoadLe32(in + 8), LoadLe32(in + 12)};
  KeyMix(x, k_[32]);
  InvS7(x);
  KeyMix(x, k_[31]);
  InverseRound<InvS6>(x, k_[30]);
  InverseRound<InvS5>(x, k_[29]);
  InverseRound<InvS4>(x, k_[28]);
  InverseRound<InvS3>(x, k_[27]);
  InverseRound<InvS2>(x, k_[26]);
  InverseRound<InvS1>(x, k_[25]);
  InverseRound<InvS0>(x, k_[24]);
  for (int r = 16; r >= 0; r -= 8) {
    InverseRound<InvS7>(x, k_[r + 7]);
    InverseRound<InvS6>(x, k_[r + 6]);
    InverseRound<InvS5>(x, k_[r + 5]);
    InverseRound<InvS4>(x, k_[r + 4]);
    InverseRound<InvS3>(x, k_[r + 3]);
    InverseRound<InvS2>(x, k_[r + 2]);
    InverseRound<InvS1>(x, k_[r + 1]);
    InverseRound<InvS0>(x, k_[r]);
  }
  for (int i = 0; i < 4; ++i) StoreLe32(out + 4 * i, x[i]);
}

}  // namespace quillan
