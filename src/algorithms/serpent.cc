/*
 * Implements the Serpent block cipher: the key schedule turns a key of up to 256 bits into 33
 * four-word subkeys, and the rounds are written once over a word type W. The same code therefore
 * runs on one block held as four 32-bit words, or on 8 or 16 blocks whose words are transposed
 * into AVX2 or AVX-512 lanes. Single-block calls and CBC encryption use the one-block path.
 * Many-block calls go through a path chosen once per process from the CPU's features, and short
 * runs are padded to a full register. serpent_lanes exposes each path by name, along with whether
 * this CPU can run it.
 */
#include "algorithms/serpent.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "algorithms/word_lanes.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/serial_cbc.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace quillan {

namespace {

// The four words of a block (or of a subkey); word k holds bit k of all 32 nibbles. The
// round functions are written once over the word type W: std::uint32_t for one block, or a
// vector of 32-bit lanes that carries word k of several blocks, one block per lane.
template <typename W>
using Quad = std::array<W, 4>;
using Words = Quad<std::uint32_t>;

using word_lanes::Lanes16;
using word_lanes::Lanes8;

// The key schedule XORs this constant into every prekey, together with the prekey's index.
constexpr std::uint32_t kPhi = 0x9E3779B9;  // the fractional part of the golden ratio

// The S-boxes as Boolean instruction sequences (Osvik, "Speeding up Serpent"), each applying
// the 4-bit table to the 32 nibbles at once: nibble j is bit j of x[0] (least significant)
// to bit j of x[3]. Five registers; the result is gathered back into x in bit order.

// S-box 0 on 32 bitsliced nibbles.
template <typename W>
[[gnu::always_inline]] inline void S0(Quad<W>& x) {
  // r4 is scratch. Each S-box ends with its outputs spread over the five registers in its own
  // order, and the final assignment puts them back into x.
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void S1(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void S2(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void S3(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void S4(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void S5(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void S6(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void S7(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS0(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS1(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS2(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS3(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS4(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS5(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS6(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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
template <typename W>
[[gnu::always_inline]] inline void InvS7(Quad<W>& x) {
  W r0 = x[0], r1 = x[1], r2 = x[2], r3 = x[3], r4;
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

// Rotations in place (a vector returned by value would cross a function boundary of the
// portable code's calling convention before inlining).
template <int kBits, typename W>
[[gnu::always_inline]] inline void Rotl(W& x) {
  // kBits must be 1 to 31, because a shift by 32 of a 32-bit word is undefined. For a lane vector
  // W, the shifts act on each 32-bit lane separately.
  x = (x << kBits) | (x >> (32 - kBits));
}

template <int kBits, typename W>
[[gnu::always_inline]] inline void Rotr(W& x) {
  // The same 1-to-31 range holds here. Rotr<n> undoes Rotl<n>, which is what
  // InverseLinearTransform relies on.
  x = (x >> kBits) | (x << (32 - kBits));
}

// When W is a lane vector, each lane is XORed with the same scalar subkey word, so every block in
// the register is mixed with one key.
template <typename W>
[[gnu::always_inline]] inline void KeyMix(Quad<W>& x, const std::uint32_t k[4]) {
  x[0] ^= k[0];
  x[1] ^= k[1];
  x[2] ^= k[2];
  x[3] ^= k[3];
}

// The two inner shifts are plain shifts, not rotations, so their high bits are lost. That is why
// the inverse must recompute them from the words it has already restored instead of rotating back.
template <typename W>
[[gnu::always_inline]] inline void LinearTransform(Quad<W>& x) {
  Rotl<13>(x[0]);
  Rotl<3>(x[2]);
  x[1] ^= x[0] ^ x[2];
  x[3] ^= x[2] ^ (x[0] << 3);
  Rotl<1>(x[1]);
  Rotl<7>(x[3]);
  x[0] ^= x[1] ^ x[3];
  x[2] ^= x[3] ^ (x[1] << 7);
  Rotl<5>(x[0]);
  Rotl<22>(x[2]);
}

// The forward steps are undone in reverse order. Each XOR needs the other words as they stood when
// the forward step ran. For example, undoing x[2] ^= x[3] ^ (x[1] << 7) needs x[1] and x[3] as
// they were after their rotations, so it comes before Rotr<7> and Rotr<1>.
template <typename W>
[[gnu::always_inline]] inline void InverseLinearTransform(Quad<W>& x) {
  Rotr<22>(x[2]);
  Rotr<5>(x[0]);
  x[2] ^= x[3] ^ (x[1] << 7);
  x[0] ^= x[1] ^ x[3];
  Rotr<7>(x[3]);
  Rotr<1>(x[1]);
  x[3] ^= x[2] ^ (x[0] << 3);
  x[1] ^= x[0] ^ x[2];
  Rotr<3>(x[2]);
  Rotr<13>(x[0]);
}

// One forward round: key mixing, the round's S-box, the linear transformation.
template <typename W, void (*kSbox)(Quad<W>&)>
[[gnu::always_inline]] inline void Round(Quad<W>& x, const std::uint32_t k[4]) {
  KeyMix(x, k);
  kSbox(x);
  LinearTransform(x);
}

// This undoes Round step by step: the transform is removed first and the key last.
template <typename W, void (*kInvSbox)(Quad<W>&)>
[[gnu::always_inline]] inline void InverseRound(Quad<W>& x, const std::uint32_t k[4]) {
  InverseLinearTransform(x);
  kInvSbox(x);
  KeyMix(x, k);
}

// The 32 rounds on whatever x carries.
template <typename W>
[[gnu::always_inline]] inline void EncryptWords(Quad<W>& x, const Serpent::Subkeys k) {
  // r takes the values 0, 8 and 16, which covers rounds 0 to 23. Rounds 24 to 30 follow unrolled,
  // and round 31 is special. Subkeys 0 to 32 are read, so k must hold 33 entries.
  for (int r = 0; r < 24; r += 8) {
    Round<W, S0<W>>(x, k[r]);
    Round<W, S1<W>>(x, k[r + 1]);
    Round<W, S2<W>>(x, k[r + 2]);
    Round<W, S3<W>>(x, k[r + 3]);
    Round<W, S4<W>>(x, k[r + 4]);
    Round<W, S5<W>>(x, k[r + 5]);
    Round<W, S6<W>>(x, k[r + 6]);
    Round<W, S7<W>>(x, k[r + 7]);
  }
  Round<W, S0<W>>(x, k[24]);
  Round<W, S1<W>>(x, k[25]);
  Round<W, S2<W>>(x, k[26]);
  Round<W, S3<W>>(x, k[27]);
  Round<W, S4<W>>(x, k[28]);
  Round<W, S5<W>>(x, k[29]);
  Round<W, S6<W>>(x, k[30]);
  // The last round replaces the linear transformation by a final key mixing.
  KeyMix(x, k[31]);
  S7(x);
  KeyMix(x, k[32]);
}

template <typename W>
[[gnu::always_inline]] inline void DecryptWords(Quad<W>& x, const Serpent::Subkeys k) {
  // This mirrors the end of EncryptWords: subkey 32, then the inverse of S7, then subkey 31, with
  // no linear transform between them.
  KeyMix(x, k[32]);
  InvS7(x);
  KeyMix(x, k[31]);
  InverseRound<W, InvS6<W>>(x, k[30]);
  InverseRound<W, InvS5<W>>(x, k[29]);
  InverseRound<W, InvS4<W>>(x, k[28]);
  InverseRound<W, InvS3<W>>(x, k[27]);
  InverseRound<W, InvS2<W>>(x, k[26]);
  InverseRound<W, InvS1<W>>(x, k[25]);
  InverseRound<W, InvS0<W>>(x, k[24]);
  // r takes the values 16, 8 and 0, so rounds 23 down to 0 run after the unrolled rounds 30 to 24.
  for (int r = 16; r >= 0; r -= 8) {
    InverseRound<W, InvS7<W>>(x, k[r + 7]);
    InverseRound<W, InvS6<W>>(x, k[r + 6]);
    InverseRound<W, InvS5<W>>(x, k[r + 5]);
    InverseRound<W, InvS4<W>>(x, k[r + 4]);
    InverseRound<W, InvS3<W>>(x, k[r + 3]);
    InverseRound<W, InvS2<W>>(x, k[r + 2]);
    InverseRound<W, InvS1<W>>(x, k[r + 1]);
    InverseRound<W, InvS0<W>>(x, k[r]);
  }
}

void EncryptOne(const Serpent::Subkeys k, const std::uint8_t* in, std::uint8_t* out) {
  // The block is read as four little-endian words. Every load happens before any store, so in and
  // out may be the same buffer.
  Words x = {LoadLe32(in), LoadLe32(in + 4), LoadLe32(in + 8), LoadLe32(in + 12)};
  EncryptWords(x, k);
  for (int i = 0; i < 4; ++i) StoreLe32(out + 4 * i, x[i]);
}

void DecryptOne(const Serpent::Subkeys k, const std::uint8_t* in, std::uint8_t* out) {
  Words x = {LoadLe32(in), LoadLe32(in + 4), LoadLe32(in + 8), LoadLe32(in + 12)};
  DecryptWords(x, k);
  for (int i = 0; i < 4; ++i) StoreLe32(out + 4 * i, x[i]);
}

void EncryptBlocksPortable(const Serpent::Subkeys k, const std::uint8_t* in, std::uint8_t* out,
                           std::size_t count) {
  // Blocks are 16 bytes apart, and each one is independent of the others.
  for (std::size_t i = 0; i < count; ++i) EncryptOne(k, in + 16 * i, out + 16 * i);
}

void DecryptBlocksPortable(const Serpent::Subkeys k, const std::uint8_t* in, std::uint8_t* out,
                           std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) DecryptOne(k, in + 16 * i, out + 16 * i);
}

#if defined(__x86_64__) || defined(__i386__)

using word_lanes::Transpose;

// Eight blocks at in (128 bytes) through the cipher in the lanes of ymm registers.
template <bool kEncrypt>
__attribute__((target("avx2"))) inline void CryptEight(const Serpent::Subkeys k,
                                                       const std::uint8_t* in,
                                                       std::uint8_t* out) {
  // Four 32-byte loads cover eight blocks, with two whole blocks in each register.
  __m256i r[4];
  for (int i = 0; i < 4; ++i) {
    r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * i));
  }
  // After this, r[k] holds word k of all eight blocks, one block per lane, which is the layout the
  // rounds need. The second Transpose below restores the block order before the stores.
  Transpose(r);
  // The casts reinterpret the same 256 bits as eight 32-bit lanes; no data moves.
  Quad<Lanes8> x = {(Lanes8)r[0], (Lanes8)r[1], (Lanes8)r[2], (Lanes8)r[3]};
  if constexpr (kEncrypt) {
    EncryptWords(x, k);
  } else {
    DecryptWords(x, k);
  }
  for (int i = 0; i < 4; ++i) r[i] = (__m256i)x[i];
  Transpose(r);
  for (int i = 0; i < 4; ++i) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i), r[i]);
  }
}

// Sixteen blocks at in (256 bytes) in the lanes of zmm registers.
template <bool kEncrypt>
__attribute__((target("avx512f"))) inline void CryptSixteen(const Serpent::Subkeys k,
                                                            const std::uint8_t* in,
                                                            std::uint8_t* out) {
  Lanes16 r[4];
  // memcpy fills the 16 blocks (256 bytes) without requiring in to be aligned for the vector type.
  std::memcpy(r, in, sizeof(r));
  Transpose(r);
  Quad<Lanes16> x = {r[0], r[1], r[2], r[3]};
  if constexpr (kEncrypt) {
    EncryptWords(x, k);
  } else {
    DecryptWords(x, k);
  }
  for (int i = 0; i < 4; ++i) r[i] = x[i];
  Transpose(r);
  std::memcpy(out, r, sizeof(r));
}

// Fewer blocks than a register holds go through a zero-padded copy, so that short runs (the
// windows of 8-bit CFB, the last blocks of a message) still take the wide path.
template <std::size_t kLanes, typename Kernel>
inline void CryptTail(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                      Kernel&& kernel) {
  // count must be at most kLanes. The zero-filled lanes past count are run through the cipher too,
  // and their output is discarded.
  std::uint8_t buffer[16 * kLanes] = {};
  std::memcpy(buffer, in, 16 * count);
  // The kernel works in place on buffer, which is allowed because CryptEight and CryptSixteen
  // finish all their loads before any store.
  kernel(buffer, buffer);
  std::memcpy(out, buffer, 16 * count);
  // The buffer held plaintext or ciphertext, so it is wiped before it goes out of scope.
  SecureFillObject(buffer, 0);
}

template <bool kEncrypt>
__attribute__((target("avx2"))) void CryptBlocksAvx2(const Serpent::Subkeys k,
                                                     const std::uint8_t* in, std::uint8_t* out,
                                                     std::size_t count) {
  // For example, with count 21 the loop runs two groups of eight (16 blocks), and the last 5 go
  // through a padded eight-block copy.
  for (; count >= 8; count -= 8, in += 128, out += 128) CryptEight<kEncrypt>(k, in, out);
  if (count > 0) {
    CryptTail<8>(in, out, count, [k](const std::uint8_t* from, std::uint8_t* to) {
      CryptEight<kEncrypt>(k, from, to);
    });
  }
}

template <bool kEncrypt>
__attribute__((target("avx2,avx512f"))) void CryptBlocksAvx512(const Serpent::Subkeys k,
                                                               const std::uint8_t* in,
                                                               std::uint8_t* out,
                                                               std::size_t count) {
  // For example, with count 37 the loop runs two groups of sixteen. The remaining 5 are no more
  // than 8, so they take the AVX2 path instead of padding a whole sixteen. A remainder of 12 would
  // go through a padded sixteen.
  for (; count >= 16; count -= 16, in += 256, out += 256) CryptSixteen<kEncrypt>(k, in, out);
  if (count > 8) {
    CryptTail<16>(in, out, count, [k](const std::uint8_t* from, std::uint8_t* to) {
      CryptSixteen<kEncrypt>(k, from, to);
    });
  } else if (count > 0) {
    // This fallback is why the function also targets avx2 and why Supported(kAvx512) requires
    // avx2.
    CryptBlocksAvx2<kEncrypt>(k, in, out, count);
  }
}

#endif  // x86

using BlocksFunction = void (*)(const Serpent::Subkeys, const std::uint8_t*, std::uint8_t*,
                                std::size_t);

// This pairs the encrypt and decrypt functions of one path, so a single choice serves both
// directions.
struct BlocksFunctions {
  BlocksFunction encrypt;
  BlocksFunction decrypt;
};

// The isa is not checked against the CPU here, so the caller must pass a supported one. Any value
// without a case of its own, and every value off x86, gets the portable pair.
BlocksFunctions FunctionsFor(serpent_lanes::Isa isa) {
  switch (isa) {
#if defined(__x86_64__) || defined(__i386__)
    case serpent_lanes::Isa::kAvx512: return {CryptBlocksAvx512<true>, CryptBlocksAvx512<false>};
    case serpent_lanes::Isa::kAvx2: return {CryptBlocksAvx2<true>, CryptBlocksAvx2<false>};
#endif
    default: return {EncryptBlocksPortable, DecryptBlocksPortable};
  }
}

serpent_lanes::Isa BestIsa() {
  // Paths are tried widest first, so the first one the CPU supports is the fastest available.
  for (serpent_lanes::Isa isa : {serpent_lanes::Isa::kAvx512, serpent_lanes::Isa::kAvx2}) {
    if (serpent_lanes::Supported(isa)) return isa;
  }
  return serpent_lanes::Isa::kPortable;
}

// Chosen once per process from the CPU's features.
const BlocksFunctions& Best() {
  // The function-local static is initialised once, on first use, and that initialisation is
  // thread-safe in C++.
  static const BlocksFunctions best = FunctionsFor(BestIsa());
  return best;
}

// Passes a prekey through S-box n (the key schedule chooses the box at run time).
void ApplySbox(int n, Words& x) {
  // n is expected to be 0 to 7. Any value outside 0 to 6 selects S7.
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

// There is one vector for each key size: 128, 192 and 256 bits.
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
  // Key bytes beyond size_bits/8 stay zero, so shorter keys are zero-padded to 32 bytes.
  std::uint8_t padded[32] = {};
  for (std::uint32_t i = 0; i < size_bits / 8; ++i) padded[i] = key[i];
  for (int i = 0; i < 8; ++i) w[i] = LoadLe32(padded + 4 * i);
  // A key shorter than 256 bits gets a 1 bit just above its last bit, and any higher bits in that
  // word are cleared. For 128 bits, bit = 1 and w[4] becomes 1. For 100 bits, 12 bytes are copied
  // and bit 4 of w[3] is set.
  if (size_bits < 256) {
    const std::uint32_t bit = 1u << (size_bits % 32);
    w[size_bits / 32] = (w[size_bits / 32] & (bit - 1)) | bit;
  }
  for (std::uint32_t i = 8; i < std::size(w); ++i) {
    // This builds prekey i-8 from the four earlier words, kPhi and its own index. The results go
    // to w[8] onward.
    w[i] = std::rotl(w[i - 8] ^ w[i - 5] ^ w[i - 3] ^ w[i - 1] ^ kPhi ^ (i - 8), 11);
  }
  // Subkey i goes through S-box (3 - i) mod 8: S3, S2, S1, S0, S7, S6, ...
  for (int i = 0; i < Serpent::kSubkeyCount; ++i) {
    Words x = {w[8 + 4 * i], w[9 + 4 * i], w[10 + 4 * i], w[11 + 4 * i]};
    // For example, i = 0 gives 35 % 8 = 3, i = 3 gives 0, i = 4 gives 7, and i = 32 gives 3.
    ApplySbox((35 - i) % 8, x);
    for (int j = 0; j < 4; ++j) subkeys[i][j] = x[j];
    // x and w hold key material, so they are wiped before returning.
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
  // The subkeys are zeroed before the base class wipes its own state.
  SecureFillObject(k_, 0);
  BlockCipher128::Wipe();
}

void Serpent::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  SerpentSubkeys(key, size_bits, k_);
}

void Serpent::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  // CBC encryption is serial, because each block needs the previous ciphertext. So it uses the
  // one-block path instead of the wide paths, and it updates the chaining value as it goes.
  CheckInitialized();
  SerialCbcEncrypt<16>(mutable_chain_value(), in, out, size,
                       [this](const std::uint8_t* from, std::uint8_t* to) {
                         EncryptOne(k_, from, to);
                       });
}

void Serpent::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) { EncryptOne(k_, in, out); }

void Serpent::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) { DecryptOne(k_, in, out); }

void Serpent::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  // This dispatches through the per-process choice, so the path depends on the CPU and not on the
  // caller.
  Best().encrypt(k_, in, out, count);
}

void Serpent::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  Best().decrypt(k_, in, out, count);
}

namespace serpent_lanes {

bool Supported(Isa isa) {
#if defined(__x86_64__) || defined(__i386__)
  switch (isa) {
    // AVX-512 counts as supported only together with AVX2, because CryptBlocksAvx512 hands
    // remainders of eight or fewer blocks to the AVX2 code.
    case Isa::kAvx512: return __builtin_cpu_supports("avx512f") && Supported(Isa::kAvx2);
    case Isa::kAvx2: return __builtin_cpu_supports("avx2");
    default: return true;
  }
#else
  // Off x86, only the portable path exists.
  return isa == Isa::kPortable;
#endif
}

void EncryptBlocks(Isa isa, const Serpent::Subkeys subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count) {
  // Unlike Serpent::EncryptBlocks, this runs the named path instead of Best(). isa must pass
  // Supported on this CPU.
  FunctionsFor(isa).encrypt(subkeys, in, out, count);
}

void DecryptBlocks(Isa isa, const Serpent::Subkeys subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count) {
  FunctionsFor(isa).decrypt(subkeys, in, out, count);
}

}  // namespace serpent_lanes

}  // namespace quillan
