// Rijndael's many-block path on the vector AES instructions with 64-byte registers (four
// blocks each, AVX-512), thirty-two blocks in flight.
#include <cstddef>
#include <cstdint>

#include "algorithms/rijndael_paths.h"
#include "cryptolib/frame/secure_wipe.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Everything below, the shared rounds included, is compiled for these instructions.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("aes,avx512f,vaes"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("aes,avx512f,vaes")
#endif

#include "algorithms/rijndael_lanes.h"

namespace quillan::rijndael {

namespace {

struct Lanes512 {
  using Vector = __m512i;
  static constexpr std::size_t kBlocks = 4;
  // (The masked broadcast into zeros: GCC warns of the undefined source of the plain one.)
  static Vector LoadKey(const std::uint8_t* key) {
    return _mm512_mask_broadcast_i32x4(_mm512_setzero_si512(), 0xffff,
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(key)));
  }
  static Vector Load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
  static void Store(std::uint8_t* p, Vector v) { _mm512_storeu_si512(p, v); }
  // The first n blocks, two 64-bit words each; the masked-off memory is never touched.
  static __mmask8 PartMask(std::size_t n) {
    return static_cast<__mmask8>((1u << (2 * n)) - 1);
  }
  static Vector LoadPart(const std::uint8_t* p, std::size_t n) {
    return _mm512_maskz_loadu_epi64(PartMask(n), p);
  }
  static void StorePart(std::uint8_t* p, Vector v, std::size_t n) {
    _mm512_mask_storeu_epi64(p, PartMask(n), v);
  }
  static Vector Xor(Vector a, Vector b) { return _mm512_xor_si512(a, b); }
  static Vector Encrypt(Vector v, Vector key) { return _mm512_aesenc_epi128(v, key); }
  static Vector EncryptLast(Vector v, Vector key) { return _mm512_aesenclast_epi128(v, key); }
  static Vector Decrypt(Vector v, Vector key) { return _mm512_aesdec_epi128(v, key); }
  static Vector DecryptLast(Vector v, Vector key) { return _mm512_aesdeclast_epi128(v, key); }
  // Words 6 and 7 of previous, then words 0 to 5 of current (masked form: see LoadKey).
  static Vector PreviousBlocks(Vector current, Vector previous) {
    return _mm512_maskz_alignr_epi64(0xff, current, previous, 6);
  }
};

}  // namespace

void EncryptBlocksVaes512(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count) {
  RunBlocksForRounds<Lanes512, true>(round_keys, rounds, in, out, count);
}

void DecryptBlocksVaes512(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count) {
  RunBlocksForRounds<Lanes512, false>(round_keys, rounds, in, out, count);
}

void DecryptCbcVaes512(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                       const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  DecryptCbcForRounds<Lanes512>(round_keys, rounds, cv, in, out, blocks);
}

}  // namespace quillan::rijndael

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // x86
