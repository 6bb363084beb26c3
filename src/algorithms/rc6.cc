/*
 * Implements RC6 with 20 rounds over four little-endian 32-bit words per 16-byte block. ExpandKey
 * fills the 44-word subkey table, and one templated set of round functions runs either on a single
 * word or on vectors of 8 or 16 lanes, so the portable, AVX2 and AVX-512 paths compute the same
 * transform. Single blocks and CBC encryption call the one-word form directly. EncryptBlocks and
 * DecryptBlocks go through a pair of function pointers chosen once per process from the CPU's
 * features. rc6_lanes reaches each path by name, so the wide paths can be compared with the
 * portable one.
 */
#include "algorithms/rc6.h"

#include <algorithm>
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

constexpr std::uint32_t kP32 = 0xB7E15163;
constexpr std::uint32_t kQ32 = 0x9E3779B9;

// The subkey table before mixing: P32, P32 + Q32, P32 + 2 Q32, ...
constexpr std::array<std::uint32_t, Rc6::kSubkeys> MakeInitialSubkeys() {
  std::array<std::uint32_t, Rc6::kSubkeys> s{};
  s[0] = kP32;
  // Each entry is the previous one plus Q32, so s[i] = P32 + i * Q32 modulo 2^32; the unsigned
  // additions wrap, which is allowed in constexpr evaluation.
  for (int i = 1; i < Rc6::kSubkeys; ++i) s[i] = s[i - 1] + kQ32;
  return s;
}

// The table is built at compile time, so ExpandKey only has to copy it.
constexpr std::array<std::uint32_t, Rc6::kSubkeys> kInitialSubkeys = MakeInitialSubkeys();

// 256 bytes; key bits beyond 2048 are ignored by ExpandKey.
constexpr std::size_t kMaxKeyBytes = Rc6::kMaxKeySize / 8;

// Rotation amounts of the key schedule are the low five bits of a word.
std::uint32_t Rol(std::uint32_t w, std::uint32_t n) { return std::rotl(w, static_cast<int>(n & 31)); }

// The test vectors of the RC6 paper for 128- and 256-bit keys.
constexpr BlockVector kKnownAnswers[] = {
    {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67,
      0x78},
     128,
     {0x02, 0x13, 0x24, 0x35, 0x46, 0x57, 0x68, 0x79, 0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0,
      0xf1},
     {0x52, 0x4e, 0x19, 0x2f, 0x47, 0x15, 0xc6, 0x23, 0x1f, 0x51, 0xf6, 0x36, 0x7e, 0xa4, 0x3f,
      0x18}},
    {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67,
      0x78, 0x89, 0x9a, 0xab, 0xbc, 0xcd, 0xde, 0xef, 0xf0, 0x10, 0x32, 0x54, 0x76, 0x98, 0xba,
      0xdc, 0xfe},
     256,
     {0x02, 0x13, 0x24, 0x35, 0x46, 0x57, 0x68, 0x79, 0x8a, 0x9b, 0xac, 0xbd, 0xce, 0xdf, 0xe0,
      0xf1},
     {0xc8, 0x24, 0x18, 0x16, 0xf0, 0xd7, 0xe4, 0x89, 0x20, 0xad, 0x16, 0xa1, 0x67, 0x4e, 0x5d,
      0x48}},
};

}  // namespace

// A new object starts with the 0xFF-filled table rather than indeterminate subkeys.
Rc6::Rc6() { Wipe(); }

Rc6::~Rc6() {
  if (Initialized()) Wipe();
}

bool Rc6::KnownAnswerTest() const {
  // The vectors run on a separate object, so this object's subkeys and chaining state are not
  // touched.
  Rc6 cipher;
  return CheckBlockVectors(cipher, kKnownAnswers);
}

void Rc6::Wipe() {
  SecureFillObject(subkeys_, 0xFF);
  BlockCipher128::Wipe();
}

void Rc6::ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) {
  // b is the key length in whole bytes, capped at 256; bits past a byte boundary are dropped, so
  // 130 bits gives 16 bytes.
  const std::size_t b = std::min<std::size_t>(size_bits / 8, kMaxKeyBytes);
  std::uint8_t buffer[kMaxKeyBytes] = {};
  // The key goes into a zeroed buffer so that the last word reads zeros past the key: a 5-byte key
  // gives c = 2, and bytes 5..7 of the second word are zero.
  std::memcpy(buffer, key, b);
  // A key of fewer than 8 bits has no bytes; it mixes like the one-word zero key.
  const std::size_t c = std::max<std::size_t>((b + 3) / 4, 1);
  std::uint32_t l[kMaxKeyBytes / 4];
  for (std::size_t j = 0; j < c; ++j) l[j] = LoadLe32(buffer + 4 * j);

  std::copy(kInitialSubkeys.begin(), kInitialSubkeys.end(), subkeys_);
  std::uint32_t a = 0;
  std::uint32_t bw = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  // The loop makes three passes over the longer of the two arrays: a 16-byte key (c = 4) takes 3 *
  // 44 = 132 steps, and a 256-byte key (c = 64) takes 192.
  const std::size_t steps = 3 * std::max<std::size_t>(c, kSubkeys);
  for (std::size_t step = 0; step < steps; ++step) {
    // a and bw carry each new subkey and key word into the next step; the key word is rotated by
    // the low five bits of a + bw.
    a = subkeys_[i] = Rol(subkeys_[i] + a + bw, 3);
    bw = l[j] = Rol(l[j] + a + bw, a + bw);
    i = (i + 1) % kSubkeys;
    j = (j + 1) % c;
  }
  // Both arrays held key material, so they are zeroed before returning.
  SecureFillObject(buffer, 0);
  SecureFillObject(l, 0);
}

namespace {

using word_lanes::Lanes16;
using word_lanes::Lanes8;

// The rounds are written once over the word type W: std::uint32_t for one block or a vector
// of lanes. Rotations by a data-dependent amount use counts within 0..31 on both sides, which
// is well defined for vectors too (a rotation by 0 ORs x with itself).
template <typename W>
[[gnu::always_inline]] inline void RotlBy(W& x, W n) {
  x = (x << (n & 31)) | (x >> ((0u - n) & 31));
}

template <typename W>
[[gnu::always_inline]] inline void RotrBy(W& x, W n) {
  x = (x >> (n & 31)) | (x << ((0u - n) & 31));
}

// b * (2b + 1) rotated left by lg 32 = 5 bits.
template <typename W>
[[gnu::always_inline]] inline void Mix(W& t, const W& b) {
  // The product wraps modulo 2^32, per lane for vectors.
  t = b * (2 * b + 1);
  t = (t << 5) | (t >> 27);
}

template <typename W>
[[gnu::always_inline]] inline void EncryptWords(W& a, W& b, W& c, W& d, const std::uint32_t* s) {
  // Whitening: b and d take the first two subkeys before round 1.
  b += s[0];
  d += s[1];
  for (int r = 1; r <= Rc6::kRounds; ++r) {
    W t, u;
    Mix(t, b);
    Mix(u, d);
    // a and c are each xored with a mixed value and rotated by the other one, then keyed; b and d
    // only feed Mix.
    a ^= t;
    RotlBy(a, u);
    a += s[2 * r];
    c ^= u;
    RotlBy(c, t);
    c += s[2 * r + 1];
    // The four words then shift one place: (a, b, c, d) becomes (b, c, d, a).
    const W first = a;
    a = b;
    b = c;
    c = d;
    d = first;
  }
  // Final whitening of a and c uses subkeys 42 and 43, so all 44 subkeys are used.
  a += s[2 * Rc6::kRounds + 2];
  c += s[2 * Rc6::kRounds + 3];
}

template <typename W>
[[gnu::always_inline]] inline void DecryptWords(W& a, W& b, W& c, W& d, const std::uint32_t* s) {
  c -= s[2 * Rc6::kRounds + 3];
  a -= s[2 * Rc6::kRounds + 2];
  for (int r = Rc6::kRounds; r >= 1; --r) {
    // Each round undoes the word shift first, so b and d hold the same values that encryption
    // mixed; then c and a are reversed step by step in the opposite order.
    const W last = d;
    d = c;
    c = b;
    b = a;
    a = last;
    W t, u;
    Mix(u, d);
    Mix(t, b);
    c -= s[2 * r + 1];
    RotrBy(c, t);
    c ^= u;
    a -= s[2 * r];
    RotrBy(a, u);
    a ^= t;
  }
  d -= s[1];
  b -= s[0];
}

template <bool kEncrypt>
void CryptOne(const std::uint32_t* s, const std::uint8_t* in, std::uint8_t* out) {
  // All four words are loaded before anything is stored, so out may be the same buffer as in.
  std::uint32_t a = LoadLe32(in);
  std::uint32_t b = LoadLe32(in + 4);
  std::uint32_t c = LoadLe32(in + 8);
  std::uint32_t d = LoadLe32(in + 12);
  if constexpr (kEncrypt) {
    EncryptWords(a, b, c, d, s);
  } else {
    DecryptWords(a, b, c, d, s);
  }
  StoreLe32(out, a);
  StoreLe32(out + 4, b);
  StoreLe32(out + 8, c);
  StoreLe32(out + 12, d);
}

template <bool kEncrypt>
void CryptBlocksPortable(const std::uint32_t* s, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t count) {
  for (; count > 0; --count, in += 16, out += 16) CryptOne<kEncrypt>(s, in, out);
}

#if defined(__x86_64__) || defined(__i386__)

using word_lanes::Transpose;

// Eight blocks at in (128 bytes) in the lanes of ymm registers.
template <bool kEncrypt>
__attribute__((target("avx2"))) inline void CryptEight(const std::uint32_t* s,
                                                       const std::uint8_t* in,
                                                       std::uint8_t* out) {
  __m256i r[4];
  for (int i = 0; i < 4; ++i) {
    r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * i));
  }
  // After Transpose, r[k] is used as word k of all eight blocks, one block per lane, so the shared
  // word code runs on eight blocks at once; the second Transpose puts the lanes back in block
  // order before the stores.
  Transpose(r);
  Lanes8 a = (Lanes8)r[0], b = (Lanes8)r[1], c = (Lanes8)r[2], d = (Lanes8)r[3];
  if constexpr (kEncrypt) {
    EncryptWords(a, b, c, d, s);
  } else {
    DecryptWords(a, b, c, d, s);
  }
  r[0] = (__m256i)a;
  r[1] = (__m256i)b;
  r[2] = (__m256i)c;
  r[3] = (__m256i)d;
  Transpose(r);
  for (int i = 0; i < 4; ++i) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i), r[i]);
  }
}

// Sixteen blocks at in (256 bytes) in the lanes of zmm registers.
template <bool kEncrypt>
__attribute__((target("avx512f"))) inline void CryptSixteen(const std::uint32_t* s,
                                                            const std::uint8_t* in,
                                                            std::uint8_t* out) {
  Lanes16 r[4];
  // memcpy moves the 256 bytes into the lane vectors without requiring any alignment of in or out.
  std::memcpy(r, in, sizeof(r));
  Transpose(r);
  if constexpr (kEncrypt) {
    EncryptWords(r[0], r[1], r[2], r[3], s);
  } else {
    DecryptWords(r[0], r[1], r[2], r[3], s);
  }
  Transpose(r);
  std::memcpy(out, r, sizeof(r));
}

// Fewer blocks than a register holds go through a zero-padded copy, so that short runs (the
// windows of 8-bit CFB, the last blocks of a message) still take the wide path.
template <std::size_t kLanes, typename Kernel>
inline void CryptTail(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                      Kernel&& kernel) {
  // Lanes past count run on zeros and their output is dropped. count must not exceed kLanes, and
  // the buffer is zeroed afterwards because it held block data.
  std::uint8_t buffer[16 * kLanes] = {};
  std::memcpy(buffer, in, 16 * count);
  kernel(buffer, buffer);
  std::memcpy(out, buffer, 16 * count);
  SecureFillObject(buffer, 0);
}

template <bool kEncrypt>
__attribute__((target("avx2"))) void CryptBlocksAvx2(const std::uint32_t* s,
                                                     const std::uint8_t* in, std::uint8_t* out,
                                                     std::size_t count) {
  // Whole groups of eight run first; any 1 to 7 blocks left go through one padded group.
  for (; count >= 8; count -= 8, in += 128, out += 128) CryptEight<kEncrypt>(s, in, out);
  if (count > 0) {
    CryptTail<8>(in, out, count, [s](const std::uint8_t* from, std::uint8_t* to) {
      CryptEight<kEncrypt>(s, from, to);
    });
  }
}

template <bool kEncrypt>
__attribute__((target("avx2,avx512f"))) void CryptBlocksAvx512(const std::uint32_t* s,
                                                               const std::uint8_t* in,
                                                               std::uint8_t* out,
                                                               std::size_t count) {
  // Example: 37 blocks run as two groups of sixteen. The 5 left go to the AVX2 path as a padded
  // group of eight; 9 to 15 left would take one padded group of sixteen.
  for (; count >= 16; count -= 16, in += 256, out += 256) CryptSixteen<kEncrypt>(s, in, out);
  if (count > 8) {
    CryptTail<16>(in, out, count, [s](const std::uint8_t* from, std::uint8_t* to) {
      CryptSixteen<kEncrypt>(s, from, to);
    });
  } else if (count > 0) {
    CryptBlocksAvx2<kEncrypt>(s, in, out, count);
  }
}

#endif  // x86

using BlocksFunction = void (*)(const std::uint32_t*, const std::uint8_t*, std::uint8_t*,
                                std::size_t);

struct BlocksFunctions {
  BlocksFunction encrypt;
  BlocksFunction decrypt;
};

BlocksFunctions FunctionsFor(rc6_lanes::Isa isa) {
  switch (isa) {
#if defined(__x86_64__) || defined(__i386__)
    case rc6_lanes::Isa::kAvx512: return {CryptBlocksAvx512<true>, CryptBlocksAvx512<false>};
    case rc6_lanes::Isa::kAvx2: return {CryptBlocksAvx2<true>, CryptBlocksAvx2<false>};
#endif
    // Covers kPortable, and every path on processors other than x86.
    default: return {CryptBlocksPortable<true>, CryptBlocksPortable<false>};
  }
}

rc6_lanes::Isa BestIsa() {
  // Widest first. Supported(kAvx512) also requires AVX2, which the AVX-512 path calls for short
  // tails.
  for (rc6_lanes::Isa isa : {rc6_lanes::Isa::kAvx512, rc6_lanes::Isa::kAvx2}) {
    if (rc6_lanes::Supported(isa)) return isa;
  }
  return rc6_lanes::Isa::kPortable;
}

// Chosen once per process from the CPU's features.
const BlocksFunctions& Best() {
  // A function-local static is initialized once, on the first multi-block call, and every later
  // call reuses it.
  static const BlocksFunctions best = FunctionsFor(BestIsa());
  return best;
}

}  // namespace

void Rc6::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  // The key must be set before the direct CryptOne calls below, which bypass the frame's block
  // call.
  CheckInitialized();
  SerialCbcEncrypt<16>(mutable_chain_value(), in, out, size,
                       [this](const std::uint8_t* from, std::uint8_t* to) {
                         CryptOne<true>(subkeys_, from, to);
                       });
}

void Rc6::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  CryptOne<true>(subkeys_, in, out);
}

void Rc6::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  CryptOne<false>(subkeys_, in, out);
}

void Rc6::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  Best().encrypt(subkeys_, in, out, count);
}

void Rc6::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  Best().decrypt(subkeys_, in, out, count);
}

namespace rc6_lanes {

bool Supported(Isa isa) {
#if defined(__x86_64__) || defined(__i386__)
  switch (isa) {
    // AVX-512 also requires AVX2 so that CryptBlocksAvx512 can hand tails of up to eight blocks to
    // CryptBlocksAvx2.
    case Isa::kAvx512: return __builtin_cpu_supports("avx512f") && Supported(Isa::kAvx2);
    case Isa::kAvx2: return __builtin_cpu_supports("avx2");
    default: return true;
  }
#else
  // Off x86 only the portable path exists.
  return isa == Isa::kPortable;
#endif
}

void EncryptBlocks(Isa isa, const std::uint32_t* subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count) {
  // FunctionsFor does not check Supported, so the caller has to check it first.
  FunctionsFor(isa).encrypt(subkeys, in, out, count);
}

void DecryptBlocks(Isa isa, const std::uint32_t* subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count) {
  FunctionsFor(isa).decrypt(subkeys, in, out, count);
}

}  // namespace rc6_lanes

}  // namespace quillan
