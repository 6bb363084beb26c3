#include "algorithms/sha512.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
// GCC 12 warns of the undefined vectors that its own AVX-512 intrinsics start from as masks'
// pass-through values; they are never read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/known_answer.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/frame/unroll.h"

namespace quillan {

namespace {

constexpr std::uint64_t kInit384[8] = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4,
};

constexpr std::uint64_t kInit512[8] = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
};

// The constant of step i: the first 64 bits of the fractional part of the cube root of the
// (i + 1)-th prime.
constexpr std::uint64_t kK[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};

constexpr char kAbc[] = "abc";
constexpr char kTwoBlocks[] =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
    "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

constexpr std::uint8_t kDigest384Abc[48] = {
    0xcb, 0x00, 0x75, 0x3f, 0x45, 0xa3, 0x5e, 0x8b, 0xb5, 0xa0, 0x3d, 0x69, 0x9a, 0xc6, 0x50, 0x07,
    0x27, 0x2c, 0x32, 0xab, 0x0e, 0xde, 0xd1, 0x63, 0x1a, 0x8b, 0x60, 0x5a, 0x43, 0xff, 0x5b, 0xed,
    0x80, 0x86, 0x07, 0x2b, 0xa1, 0xe7, 0xcc, 0x23, 0x58, 0xba, 0xec, 0xa1, 0x34, 0xc8, 0x25, 0xa7,
};
constexpr std::uint8_t kDigest384TwoBlocks[48] = {
    0x09, 0x33, 0x0c, 0x33, 0xf7, 0x11, 0x47, 0xe8, 0x3d, 0x19, 0x2f, 0xc7, 0x82, 0xcd, 0x1b, 0x47,
    0x53, 0x11, 0x1b, 0x17, 0x3b, 0x3b, 0x05, 0xd2, 0x2f, 0xa0, 0x80, 0x86, 0xe3, 0xb0, 0xf7, 0x12,
    0xfc, 0xc7, 0xc7, 0x1a, 0x55, 0x7e, 0x2d, 0xb9, 0x66, 0xc3, 0xe9, 0xfa, 0x91, 0x74, 0x60, 0x39,
};
constexpr std::uint8_t kDigest512Abc[64] = {
    0xdd, 0xaf, 0x35, 0xa1, 0x93, 0x61, 0x7a, 0xba, 0xcc, 0x41, 0x73, 0x49, 0xae, 0x20, 0x41, 0x31,
    0x12, 0xe6, 0xfa, 0x4e, 0x89, 0xa9, 0x7e, 0xa2, 0x0a, 0x9e, 0xee, 0xe6, 0x4b, 0x55, 0xd3, 0x9a,
    0x21, 0x92, 0x99, 0x2a, 0x27, 0x4f, 0xc1, 0xa8, 0x36, 0xba, 0x3c, 0x23, 0xa3, 0xfe, 0xeb, 0xbd,
    0x45, 0x4d, 0x44, 0x23, 0x64, 0x3c, 0xe8, 0x0e, 0x2a, 0x9a, 0xc9, 0x4f, 0xa5, 0x4c, 0xa4, 0x9f,
};
constexpr std::uint8_t kDigest512TwoBlocks[64] = {
    0x8e, 0x95, 0x9b, 0x75, 0xda, 0xe3, 0x13, 0xda, 0x8c, 0xf4, 0xf7, 0x28, 0x14, 0xfc, 0x14, 0x3f,
    0x8f, 0x77, 0x79, 0xc6, 0xeb, 0x9f, 0x7f, 0xa1, 0x72, 0x99, 0xae, 0xad, 0xb6, 0x88, 0x90, 0x18,
    0x50, 0x1d, 0x28, 0x9e, 0x49, 0x00, 0xf7, 0xe4, 0x33, 0x1b, 0x99, 0xde, 0xc4, 0xb5, 0x43, 0x3a,
    0xc7, 0xd3, 0x29, 0xee, 0xb6, 0xdd, 0x26, 0x54, 0x5e, 0x96, 0xe5, 0x5b, 0x87, 0x4b, 0xe9, 0x09,
};

// Step i of the 80 on (a, ..., h) = v[-i], ..., v[7 - i] (mod 8), given W[i] + K[i]: the
// new e goes where d was and the new a where h was, so no variable moves. bc holds b ^ c and
// leaves a ^ b, which is the next step's b ^ c: the majority then costs three operations,
// b ^ ((a ^ b) & (b ^ c)). The choice is written as the sum of its two disjoint halves
// (e & f and ~e & g), which the processor adds into h one by one.
template <std::size_t i>
[[gnu::always_inline]] inline void Step(std::uint64_t (&v)[8], std::uint64_t& bc,
                                        std::uint64_t wk) {
  const std::uint64_t a = v[(8 - i) % 8];
  const std::uint64_t b = v[(9 - i) % 8];
  std::uint64_t& d = v[(11 - i) % 8];
  const std::uint64_t e = v[(12 - i) % 8];
  const std::uint64_t f = v[(13 - i) % 8];
  const std::uint64_t g = v[(14 - i) % 8];
  std::uint64_t& h = v[(15 - i) % 8];
  const std::uint64_t t1 = h + wk + (std::rotr(e, 14) ^ std::rotr(e, 18) ^ std::rotr(e, 41)) +
                           (e & f) + (~e & g);
  const std::uint64_t ab = a ^ b;
  const std::uint64_t majority = b ^ (ab & bc);
  bc = ab;
  d += t1;
  h = t1 + (std::rotr(a, 28) ^ std::rotr(a, 34) ^ std::rotr(a, 39)) + majority;
}

}  // namespace

void Sha512Base::Start(const std::uint64_t (&initial)[8]) {
  Wipe();
  for (int i = 0; i < 8; ++i) state_[i] = initial[i];
  initialized_ = true;
}

namespace sha512_internal {

[[gnu::flatten]] void CompressPortable(std::uint64_t (&state)[8], const std::uint8_t* blocks,
                                       std::size_t count) {
  // The message schedule as a window of its last 16 words.
  std::uint64_t w[16];
  for (; count > 0; --count, blocks += 128) {
    std::uint64_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = state[i];
    std::uint64_t bc = v[1] ^ v[2];
    // The 80 steps run as five rounds of 16 unrolled steps, which keeps the code within the
    // processor's decoded-code cache.
    for (std::size_t round = 0; round < 80; round += 16) {
      Unroll<16>([&](auto step) {
        constexpr std::size_t i = step;
        if (round == 0) {
          w[i] = LoadBe64(blocks + 8 * i);
        } else {
          const std::uint64_t w15 = w[(i + 1) % 16];
          const std::uint64_t w2 = w[(i + 14) % 16];
          const std::uint64_t s0 = std::rotr(w15, 1) ^ std::rotr(w15, 8) ^ (w15 >> 7);
          const std::uint64_t s1 = std::rotr(w2, 19) ^ std::rotr(w2, 61) ^ (w2 >> 6);
          w[i] += s0 + w[(i + 9) % 16] + s1;
        }
        Step<i>(v, bc, kK[round + i] + w[i]);
      });
    }
    for (int i = 0; i < 8; ++i) state[i] += v[i];
  }
  SecureFillObject(w, 0);
}

#if defined(__x86_64__)

// The code of this section may use AVX2, BMI (andn) and BMI2 (rorx: rotations that leave the
// flags and their source alone); it runs only where Avx2Usable() said yes.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2")
#endif

namespace {

// Step i as Step does it, written out instruction by instruction. A block's 80 steps are two
// chains of dependent instructions, through e and through a, and on wide processors their
// length rather than the instruction count sets the speed; GCC orders the sums so that each
// chain takes five instructions a step. Here each takes four:
//   new e = ((d + h + wk) + Ch(e, f, g)) + Sigma1(e),
//   new a = ((new e + (b & c) - d) + (a & (b ^ c))) + Sigma0(a),
// where everything but the last term is ready before the last term is, and the majority is
// split into its two disjoint halves (b & c) and a & (b ^ c). Ch likewise is (e & f) + (~e & g).
// bc holds b ^ c and leaves a ^ b, the next step's b ^ c. The new e ends in the register that
// held h and the new a in the one that held d, and the two variables swap their names, so that
// no value moves.
template <std::size_t i>
[[gnu::always_inline]] inline void StepInRegisters(std::uint64_t (&v)[8], std::uint64_t& bc,
                                                   const std::uint64_t& wk) {
  const std::uint64_t a = v[(8 - i) % 8];
  const std::uint64_t b = v[(9 - i) % 8];
  std::uint64_t& d = v[(11 - i) % 8];
  const std::uint64_t e = v[(12 - i) % 8];
  const std::uint64_t f = v[(13 - i) % 8];
  const std::uint64_t g = v[(14 - i) % 8];
  std::uint64_t& h = v[(15 - i) % 8];
  std::uint64_t new_e = h;
  std::uint64_t new_a = d;
  std::uint64_t part;
  std::uint64_t sigma;
  std::uint64_t ab;
  asm("add %[wk], %[new_e]\n\t"
      "add %[new_a], %[new_e]\n\t"
      "mov %[f], %[part]\n\t"
      "and %[e], %[part]\n\t"
      "rorx $14, %[e], %[sigma]\n\t"
      "add %[part], %[new_e]\n\t"
      "andn %[g], %[e], %[part]\n\t"
      "add %[part], %[new_e]\n\t"
      "rorx $18, %[e], %[part]\n\t"
      "xor %[part], %[sigma]\n\t"
      "rorx $41, %[e], %[part]\n\t"
      "xor %[part], %[sigma]\n\t"
      "andn %[b], %[bc], %[part]\n\t"
      "add %[sigma], %[new_e]\n\t"
      "sub %[new_a], %[part]\n\t"
      "mov %[a], %[ab]\n\t"
      "and %[a], %[bc]\n\t"
      "lea (%[new_e], %[part]), %[new_a]\n\t"
      "rorx $28, %[a], %[sigma]\n\t"
      "xor %[b], %[ab]\n\t"
      "rorx $34, %[a], %[part]\n\t"
      "add %[bc], %[new_a]\n\t"
      "xor %[part], %[sigma]\n\t"
      "rorx $39, %[a], %[part]\n\t"
      "xor %[part], %[sigma]\n\t"
      "add %[sigma], %[new_a]"
      : [new_e] "+r"(new_e), [new_a] "+r"(new_a), [bc] "+r"(bc), [part] "=&r"(part),
        [sigma] "=&r"(sigma), [ab] "=&r"(ab)
      : [a] "r"(a), [b] "r"(b), [e] "r"(e), [f] "r"(f), [g] "r"(g), [wk] "m"(wk)
      : "cc");
  d = new_e;
  h = new_a;
  bc = ab;
}

// The working variables start from the state and are added into it word by word, each word
// passing through a register: GCC otherwise vectorises these copies and additions and then
// keeps the working variables in memory between the rounds of the loop.
[[gnu::always_inline]] inline void LoadWorking(const std::uint64_t (&state)[8],
                                               std::uint64_t (&v)[8]) {
  Unroll<8>([&](auto k) {
    std::uint64_t word = state[k];
    asm("" : "+r"(word));
    v[k] = word;
  });
}

[[gnu::always_inline]] inline void AddWorking(std::uint64_t (&state)[8],
                                              const std::uint64_t (&v)[8]) {
  Unroll<8>([&](auto k) {
    std::uint64_t word = state[k] + v[k];
    asm("" : "+r"(word));
    state[k] = word;
  });
}

// Sixteen steps of one block, each step i preceded by between(i). The vector code lays out
// the W + K of kLanes blocks pair by pair, the blocks side by side: those of step i at
// wk[2 * kLanes * (i / 2) + i % 2], wk pointing at this block's first word of the sixteen.
// Sixteen steps bring the working variables back to their places, so a loop over rounds of
// sixteen keeps the code small enough for the processor's decoded-code cache.
template <std::size_t kLanes, typename Between>
inline void SixteenSteps(std::uint64_t (&v)[8], std::uint64_t& bc, const std::uint64_t* wk,
                         Between&& between) {
  Unroll<16>([&](auto step) {
    constexpr std::size_t i = step;
    between(step);
    StepInRegisters<i>(v, bc, wk[2 * kLanes * (i / 2) + i % 2]);
  });
}

// The 80 steps of one block over its W + K worked out before (laid out as for SixteenSteps).
template <std::size_t kLanes>
[[gnu::noinline, gnu::flatten]] void StepsOverSchedule(std::uint64_t (&state)[8],
                                                      const std::uint64_t* wk) {
  std::uint64_t v[8];
  LoadWorking(state, v);
  std::uint64_t bc = v[1] ^ v[2];
  for (std::size_t round = 0; round < 80; round += 16) {
    SixteenSteps<kLanes>(v, bc, wk + kLanes * round, [](auto) {});
  }
  AddWorking(state, v);
}

// Asks for the next group of blocks while this one is worked on: the schedule of a group starts
// from words of every block in it, so the first step waits for the slowest of their loads.
inline void PrefetchBlocks(const std::uint8_t* blocks, std::size_t count) {
  for (std::size_t line = 0; line < 128 * count; line += 64) {
    _mm_prefetch(reinterpret_cast<const char*>(blocks + line), _MM_HINT_T0);
  }
}

// Per 64-bit lane: rotr(x, 1) ^ rotr(x, 8) ^ (x >> 7); the rotation by a whole byte is a
// byte shuffle.
inline __m256i SmallSigma0(__m256i x) {
  const __m256i rotr8 = _mm256_set_epi64x(0x080f0e0d0c0b0a09, 0x0007060504030201,
                                          0x080f0e0d0c0b0a09, 0x0007060504030201);
  const __m256i rotr1 = _mm256_or_si256(_mm256_srli_epi64(x, 1), _mm256_slli_epi64(x, 63));
  return _mm256_xor_si256(_mm256_xor_si256(rotr1, _mm256_shuffle_epi8(x, rotr8)),
                          _mm256_srli_epi64(x, 7));
}

// Per 64-bit lane: rotr(x, 19) ^ rotr(x, 61) ^ (x >> 6).
inline __m256i SmallSigma1(__m256i x) {
  const __m256i rotr19 = _mm256_or_si256(_mm256_srli_epi64(x, 19), _mm256_slli_epi64(x, 45));
  const __m256i rotr61 = _mm256_or_si256(_mm256_srli_epi64(x, 61), _mm256_slli_epi64(x, 3));
  return _mm256_xor_si256(_mm256_xor_si256(rotr19, rotr61), _mm256_srli_epi64(x, 6));
}

// The message schedule of two blocks, pair by pair of words: the 128-bit half 0 of every
// vector holds two words of the first block, half 1 those of the second. x is the window of
// the last 16 words as eight vectors, x[p % 8] holding pair p. Each pair's W + K (k: its two
// constants) goes to wk in one store, both blocks side by side.
inline void StorePairSum(__m256i words, const std::uint64_t* k, std::uint64_t* wk) {
  const __m256i sum = _mm256_add_epi64(
      words, _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k))));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(wk), sum);
}

// Pair p < 8: words 2p and 2p + 1 of the blocks themselves.
template <std::size_t p>
[[gnu::always_inline]] inline void LoadPair(__m256i (&x)[8], const std::uint8_t* first,
                                            const std::uint8_t* second, std::uint64_t* wk) {
  const __m256i byte_order = _mm256_set_epi64x(0x08090a0b0c0d0e0f, 0x0001020304050607,
                                               0x08090a0b0c0d0e0f, 0x0001020304050607);
  x[p] = _mm256_shuffle_epi8(
      _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second + 16 * p),
                          reinterpret_cast<const __m128i*>(first + 16 * p)),
      byte_order);
  StorePairSum(x[p], kK + 2 * p, wk + 4 * p);
}

// A later pair (its number q mod 8) from the eight before it. The words 15 and 7 back
// straddle two vectors and are put together by alignr, which works within each half and so on
// both blocks at once.
template <std::size_t q>
[[gnu::always_inline]] inline void ExtendPair(__m256i (&x)[8], const std::uint64_t* k,
                                              std::uint64_t* wk) {
  __m256i& words = x[q];
  const __m256i w15 = _mm256_alignr_epi8(x[(q + 1) % 8], words, 8);
  const __m256i w7 = _mm256_alignr_epi8(x[(q + 5) % 8], x[(q + 4) % 8], 8);
  words = _mm256_add_epi64(_mm256_add_epi64(words, SmallSigma0(w15)),
                           _mm256_add_epi64(w7, SmallSigma1(x[(q + 7) % 8])));
  StorePairSum(words, k, wk);
}

// The steps of first, with the schedule of first and second worked out along the way, sixteen
// steps ahead of the steps that need it: the vector work then sits between the scalar steps
// in program order, where the processor overlaps the two. Both blocks' W + K go to wk (laid
// out as for SixteenSteps with two lanes).
[[gnu::noinline, gnu::flatten]] void StepsSchedulingTwoBlocks(std::uint64_t (&state)[8],
                                                             const std::uint8_t* first,
                                                             const std::uint8_t* second,
                                                             std::uint64_t (&wk)[2 * 80]) {
  __m256i x[8];
  Unroll<8>([&](auto pair) { LoadPair<pair>(x, first, second, wk); });
  std::uint64_t v[8];
  LoadWorking(state, v);
  std::uint64_t bc = v[1] ^ v[2];
  for (std::size_t round = 0; round < 64; round += 16) {
    const std::uint64_t* next_k = kK + round + 16;
    std::uint64_t* next_wk = wk + 2 * (round + 16);
    SixteenSteps<2>(v, bc, wk + 2 * round, [&](auto step) {
      constexpr std::size_t i = step;
      if constexpr (i % 2 == 0) ExtendPair<i / 2>(x, next_k + i, next_wk + 2 * i);
    });
  }
  SixteenSteps<2>(v, bc, wk + 2 * 64, [](auto) {});
  AddWorking(state, v);
}

}  // namespace

void CompressWithAvx2(std::uint64_t (&state)[8], const std::uint8_t* blocks,
                      std::size_t count) {
  std::uint64_t wk[2 * 80];
  for (; count >= 2; count -= 2, blocks += 256) {
    if (count >= 4) PrefetchBlocks(blocks + 2 * 128, 2);
    StepsSchedulingTwoBlocks(state, blocks, blocks + 128, wk);
    StepsOverSchedule<2>(state, wk + 2);
  }
  if (count == 1) {
    // A lone block fills both halves; the second schedule goes unused.
    StepsSchedulingTwoBlocks(state, blocks, blocks, wk);
  }
  SecureFillObject(wk, 0);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The four-block form: AVX-512 rotates 64-bit lanes in one instruction and merges three
// values in one ternary-logic instruction, and a zmm register carries the schedule of four
// blocks, one per 128-bit lane.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,bmi,bmi2")
#endif

namespace {

constexpr int kXor3 = 0x96;

// The schedule of four blocks in zmm registers, pair by pair as for two blocks in
// StepsSchedulingTwoBlocks: lane k of every vector holds words of block k.
struct FourBlockSchedule {
  static constexpr std::size_t kLanes = 4;
  using Vector = __m512i;

  static void StorePairSum(__m512i words, const std::uint64_t* k, std::uint64_t* wk) {
    const __m512i sum = _mm512_add_epi64(
        words, _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k))));
    _mm512_storeu_si512(wk, sum);
  }

  template <std::size_t p>
  [[gnu::always_inline]] static void LoadPair(__m512i (&x)[8],
                                              const std::uint8_t* const (&block)[4],
                                              std::uint64_t* wk) {
    const __m512i byte_order = _mm512_set_epi64(
        0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607,
        0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607);
    auto load = [&](int k) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block[k] + 16 * p));
    };
    __m512i loaded = _mm512_castsi128_si512(load(0));
    loaded = _mm512_inserti32x4(loaded, load(1), 1);
    loaded = _mm512_inserti32x4(loaded, load(2), 2);
    loaded = _mm512_inserti32x4(loaded, load(3), 3);
    x[p] = _mm512_shuffle_epi8(loaded, byte_order);
    StorePairSum(x[p], kK + 2 * p, wk + 2 * kLanes * p);
  }

  template <std::size_t q>
  [[gnu::always_inline]] static void ExtendPair(__m512i (&x)[8], const std::uint64_t* k,
                                                std::uint64_t* wk) {
    __m512i& words = x[q];
    const __m512i w15 = _mm512_alignr_epi8(x[(q + 1) % 8], words, 8);
    const __m512i w7 = _mm512_alignr_epi8(x[(q + 5) % 8], x[(q + 4) % 8], 8);
    const __m512i w2 = x[(q + 7) % 8];
    const __m512i sigma0 = _mm512_ternarylogic_epi64(
        _mm512_ror_epi64(w15, 1), _mm512_ror_epi64(w15, 8), _mm512_srli_epi64(w15, 7), kXor3);
    const __m512i sigma1 = _mm512_ternarylogic_epi64(
        _mm512_ror_epi64(w2, 19), _mm512_ror_epi64(w2, 61), _mm512_srli_epi64(w2, 6), kXor3);
    words = _mm512_add_epi64(_mm512_add_epi64(words, sigma0), _mm512_add_epi64(w7, sigma1));
    StorePairSum(words, k, wk);
  }
};

// The schedule of one block (block[0]) in xmm registers, for the blocks short of a group of
// four: it stores a quarter of the W + K, so there is a quarter to wipe.
struct OneBlockSchedule {
  static constexpr std::size_t kLanes = 1;
  using Vector = __m128i;

  static void StorePairSum(__m128i words, const std::uint64_t* k, std::uint64_t* wk) {
    const __m128i sum =
        _mm_add_epi64(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wk), sum);
  }

  template <std::size_t p>
  [[gnu::always_inline]] static void LoadPair(__m128i (&x)[8],
                                              const std::uint8_t* const (&block)[4],
                                              std::uint64_t* wk) {
    const __m128i byte_order = _mm_set_epi64x(0x08090a0b0c0d0e0f, 0x0001020304050607);
    x[p] = _mm_shuffle_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block[0] + 16 * p)), byte_order);
    StorePairSum(x[p], kK + 2 * p, wk + 2 * kLanes * p);
  }

  template <std::size_t q>
  [[gnu::always_inline]] static void ExtendPair(__m128i (&x)[8], const std::uint64_t* k,
                                                std::uint64_t* wk) {
    __m128i& words = x[q];
    const __m128i w15 = _mm_alignr_epi8(x[(q + 1) % 8], words, 8);
    const __m128i w7 = _mm_alignr_epi8(x[(q + 5) % 8], x[(q + 4) % 8], 8);
    const __m128i w2 = x[(q + 7) % 8];
    const __m128i sigma0 = _mm_ternarylogic_epi64(
        _mm_ror_epi64(w15, 1), _mm_ror_epi64(w15, 8), _mm_srli_epi64(w15, 7), kXor3);
    const __m128i sigma1 = _mm_ternarylogic_epi64(
        _mm_ror_epi64(w2, 19), _mm_ror_epi64(w2, 61), _mm_srli_epi64(w2, 6), kXor3);
    words = _mm_add_epi64(_mm_add_epi64(words, sigma0), _mm_add_epi64(w7, sigma1));
    StorePairSum(words, k, wk);
  }
};

// The steps of block[0], with the schedule of Schedule::kLanes blocks worked out sixteen
// steps ahead; their W + K go to wk (laid out as for SixteenSteps).
template <typename Schedule>
[[gnu::noinline, gnu::flatten]] void StepsScheduling(std::uint64_t (&state)[8],
                                                    const std::uint8_t* const (&block)[4],
                                                    std::uint64_t* wk) {
  constexpr std::size_t kLanes = Schedule::kLanes;
  typename Schedule::Vector x[8];
  Unroll<8>([&](auto pair) { Schedule::template LoadPair<pair>(x, block, wk); });
  std::uint64_t v[8];
  LoadWorking(state, v);
  std::uint64_t bc = v[1] ^ v[2];
  for (std::size_t round = 0; round < 64; round += 16) {
    const std::uint64_t* next_k = kK + round + 16;
    std::uint64_t* next_wk = wk + kLanes * (round + 16);
    SixteenSteps<kLanes>(v, bc, wk + kLanes * round, [&](auto step) {
      constexpr std::size_t i = step;
      if constexpr (i % 2 == 0) {
        Schedule::template ExtendPair<i / 2>(x, next_k + i, next_wk + kLanes * i);
      }
    });
  }
  SixteenSteps<kLanes>(v, bc, wk + kLanes * 64, [](auto) {});
  AddWorking(state, v);
}

}  // namespace

void CompressWithAvx512(std::uint64_t (&state)[8], const std::uint8_t* blocks,
                        std::size_t count) {
  std::uint64_t wk[4 * 80];
  const std::size_t used_words = count >= 4 ? 4 * 80 : 80;
  for (; count >= 4; count -= 4, blocks += 4 * 128) {
    const std::uint8_t* const block[4] = {blocks, blocks + 128, blocks + 256, blocks + 384};
    if (count >= 8) PrefetchBlocks(blocks + 4 * 128, 4);
    StepsScheduling<FourBlockSchedule>(state, block, wk);
    for (std::size_t k = 1; k < 4; ++k) StepsOverSchedule<4>(state, wk + 2 * k);
  }
  for (; count > 0; --count, blocks += 128) {
    const std::uint8_t* const block[4] = {blocks, blocks, blocks, blocks};
    StepsScheduling<OneBlockSchedule>(state, block, wk);
  }
  SecureFill(wk, 0, sizeof(std::uint64_t) * used_words);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool Avx512Usable() {
  static const bool usable = __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vl") && Avx2Usable();
  return usable;
}

bool Avx2Usable() {
  static const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                             __builtin_cpu_supports("bmi2");
  return usable;
}

#else

void CompressWithAvx2(std::uint64_t (&state)[8], const std::uint8_t* blocks, std::size_t count) {
  CompressPortable(state, blocks, count);
}

bool Avx2Usable() { return false; }

void CompressWithAvx512(std::uint64_t (&state)[8], const std::uint8_t* blocks,
                        std::size_t count) {
  CompressPortable(state, blocks, count);
}

bool Avx512Usable() { return false; }

#endif

}  // namespace sha512_internal

void Sha512Base::CompressBlocks(const std::uint8_t* blocks, std::size_t count) {
  static const sha512_internal::CompressFunction compress =
      sha512_internal::Avx512Usable() ? sha512_internal::CompressWithAvx512
      : sha512_internal::Avx2Usable() ? sha512_internal::CompressWithAvx2
                                      : sha512_internal::CompressPortable;
  compress(state_, blocks, count);
}

void Sha512Base::Finish(std::uint8_t* digest, int words) {
  PadLastBlock(0x80, 112);
  StoreBe64(buffer() + 112, bit_count_high());
  StoreBe64(buffer() + 120, bit_count_low());
  CompressLastBlock();
  for (int i = 0; i < words; ++i) StoreBe64(digest + 8 * i, state_[i]);
  Wipe();
}

void Sha512Base::Wipe() {
  SecureFillObject(state_, 0);
  BlockHash::Wipe();
}

Sha384::~Sha384() {
  if (initialized_) Wipe();
}

bool Sha384::KnownAnswerTest() const {
  Sha384 hash;
  return CheckHashVector(hash, kAbc, kDigest384Abc) &&
         CheckHashVector(hash, kTwoBlocks, kDigest384TwoBlocks);
}

void Sha384::Init() { Start(kInit384); }

void Sha384::Final(std::uint8_t* digest) { Finish(digest, 6); }

Sha512::~Sha512() {
  if (initialized_) Wipe();
}

bool Sha512::KnownAnswerTest() const {
  Sha512 hash;
  return CheckHashVector(hash, kAbc, kDigest512Abc) &&
         CheckHashVector(hash, kTwoBlocks, kDigest512TwoBlocks);
}

void Sha512::Init() { Start(kInit512); }

void Sha512::Final(std::uint8_t* digest) { Finish(digest, 8); }

}  // namespace quillan
