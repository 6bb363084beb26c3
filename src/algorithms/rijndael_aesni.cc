// Rijndael on the AES instructions with one block per 16-byte register: many blocks with
// eight in flight, and the serial modes (CBC and 8-bit CFB encryption) with the round keys and
// the chaining value in registers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "algorithms/rijndael_paths.h"
#include "cryptolib/frame/secure_wipe.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Everything below, the shared rounds included, is compiled for these instructions.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("aes,sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("aes,sse2")
#endif

#include "algorithms/rijndael_lanes.h"

namespace quillan::rijndael {

namespace {

struct Lanes128 {
  using Vector = __m128i;
  static constexpr std::size_t kBlocks = 1;
  static Vector LoadKey(const std::uint8_t* key) { return Load(key); }
  static Vector Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void Store(std::uint8_t* p, Vector v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
  static Vector Xor(Vector a, Vector b) { return _mm_xor_si128(a, b); }
  static Vector Encrypt(Vector v, Vector key) { return _mm_aesenc_si128(v, key); }
  static Vector EncryptLast(Vector v, Vector key) { return _mm_aesenclast_si128(v, key); }
  static Vector Decrypt(Vector v, Vector key) { return _mm_aesdec_si128(v, key); }
  static Vector DecryptLast(Vector v, Vector key) { return _mm_aesdeclast_si128(v, key); }
  static Vector PreviousBlocks(Vector, Vector previous) { return previous; }
};

template <int kRounds>
void LoadKeys(const std::uint8_t* round_keys, __m128i (&keys)[kRounds + 1]) {
#pragma GCC unroll 15
  for (int r = 0; r <= kRounds; ++r) keys[r] = Lanes128::Load(round_keys + 16 * r);
}

// The rounds after the first key's XOR.
template <int kRounds>
inline __m128i Rounds(__m128i state, const __m128i (&keys)[kRounds + 1]) {
#pragma GCC unroll 13
  for (int r = 1; r < kRounds; ++r) state = _mm_aesenc_si128(state, keys[r]);
  return _mm_aesenclast_si128(state, keys[kRounds]);
}

// The rounds before the last.
template <int kRounds>
inline __m128i InnerRounds(__m128i state, const __m128i (&keys)[kRounds + 1]) {
#pragma GCC unroll 13
  for (int r = 1; r < kRounds; ++r) state = _mm_aesenc_si128(state, keys[r]);
  return state;
}

// The next block's plaintext and first key ride in the last round's key, so that the chain
// from block to block is the rounds alone: the last round yields C[i] ^ P[i+1] ^ K0, the next
// block's input, and C[i] is taken back out of it off the chain.
template <int kRounds>
void EncryptCbc(const std::uint8_t* round_keys, std::uint8_t* cv, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks) {
  if (blocks == 0) return;
  __m128i keys[kRounds + 1];
  LoadKeys<kRounds>(round_keys, keys);
  const __m128i first_and_last = _mm_xor_si128(keys[0], keys[kRounds]);
  __m128i state = _mm_xor_si128(_mm_xor_si128(Lanes128::Load(in), keys[0]), Lanes128::Load(cv));
  for (; blocks > 1; --blocks, in += 16, out += 16) {
    const __m128i next = Lanes128::Load(in + 16);
    const __m128i next_whitened = _mm_xor_si128(next, keys[0]);
    state = _mm_aesenclast_si128(InnerRounds<kRounds>(state, keys),
                                 _mm_xor_si128(next, first_and_last));
    Lanes128::Store(out, _mm_xor_si128(state, next_whitened));
  }
  const __m128i chain =
      _mm_aesenclast_si128(InnerRounds<kRounds>(state, keys), keys[kRounds]);
  Lanes128::Store(out, chain);
  Lanes128::Store(cv, chain);
  SecureFill(keys, 0, sizeof(keys));
}

// One byte of 8-bit CFB: the register's keystream byte enciphers plain; the register moves
// one byte towards the front and takes the ciphertext byte last. On the critical path only
// the rounds, one shift and one XOR: the rest of the next register (and its XOR with the first
// key) is ready while the rounds run.
template <int kRounds>
inline void Cfb8Step(__m128i& reg, __m128i& state, std::uint8_t plain,
                     const __m128i (&keys)[kRounds + 1]) {
  const __m128i keystream = Rounds<kRounds>(state, keys);
  const __m128i rest = _mm_xor_si128(_mm_srli_si128(reg, 1),
                                     _mm_slli_si128(_mm_cvtsi32_si128(plain), 15));
  const __m128i top = _mm_slli_si128(keystream, 15);
  reg = _mm_xor_si128(rest, top);
  state = _mm_xor_si128(_mm_xor_si128(rest, keys[0]), top);
}

template <int kRounds>
void EncryptCfb8(const std::uint8_t* round_keys, std::uint8_t* cv, const std::uint8_t* in,
                 std::uint8_t* out, std::size_t size) {
  __m128i keys[kRounds + 1];
  LoadKeys<kRounds>(round_keys, keys);
  __m128i reg = Lanes128::Load(cv);
  __m128i state = _mm_xor_si128(reg, keys[0]);
  // After 16 bytes the register is exactly their ciphertext.
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
#pragma GCC unroll 16
    for (int j = 0; j < 16; ++j) Cfb8Step<kRounds>(reg, state, in[i + j], keys);
    Lanes128::Store(out + i, reg);
  }
  const std::size_t rest = size - i;
  if (rest > 0) {
    for (std::size_t j = 0; j < rest; ++j) Cfb8Step<kRounds>(reg, state, in[i + j], keys);
    std::uint8_t last[16];
    Lanes128::Store(last, reg);
    std::memcpy(out + i, last + 16 - rest, rest);
  }
  Lanes128::Store(cv, reg);
  SecureFill(keys, 0, sizeof(keys));
}

}  // namespace

void EncryptBlocksAesNi(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t count) {
  RunBlocksForRounds<Lanes128, true>(round_keys, rounds, in, out, count);
}

void DecryptBlocksAesNi(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t count) {
  RunBlocksForRounds<Lanes128, false>(round_keys, rounds, in, out, count);
}

void DecryptCbcAesNi(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                     const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  DecryptCbcForRounds<Lanes128>(round_keys, rounds, cv, in, out, blocks);
}

void EncryptCbcAesNi(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                     const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  switch (rounds) {
    case 10: EncryptCbc<10>(round_keys, cv, in, out, blocks); break;
    case 12: EncryptCbc<12>(round_keys, cv, in, out, blocks); break;
    default: EncryptCbc<14>(round_keys, cv, in, out, blocks); break;
  }
}

void EncryptCfb8AesNi(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                      const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  switch (rounds) {
    case 10: EncryptCfb8<10>(round_keys, cv, in, out, size); break;
    case 12: EncryptCfb8<12>(round_keys, cv, in, out, size); break;
    default: EncryptCfb8<14>(round_keys, cv, in, out, size); break;
  }
}

}  // namespace quillan::rijndael

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // x86
