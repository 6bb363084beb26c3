// Rijndael's many-block path on the vector AES instructions with 32-byte registers (two
// blocks each, AVX2), sixteen blocks in flight.
#include <cstddef>
#include <cstdint>

#include "algorithms/rijndael_paths.h"
#include "cryptolib/frame/secure_wipe.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Everything below, the shared rounds included, is compiled for these instructions.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("aes,avx2,vaes"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("aes,avx2,vaes")
#endif

#include "algorithms/rijndael_lanes.h"

namespace quillan::rijndael {

namespace {

// Gives the shared round templates their vector operations. Each Vector holds two 16-byte blocks,
// the low block at the lower address.
struct Lanes256 {
  using Vector = __m256i;
  // A 32-byte register divided by 16-byte blocks gives two blocks per register.
  static constexpr std::size_t kBlocks = 2;
  static Vector LoadKey(const std::uint8_t* key) {
    // The same round key is copied into both 128-bit halves, so one round instruction applies it
    // to both blocks.
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key)));
  }
  static Vector Load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void Store(std::uint8_t* p, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  // n is 1: the low block.
  static Vector LoadPart(const std::uint8_t* p, std::size_t) {
    return _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static void StorePart(std::uint8_t* p, Vector v, std::size_t) {
    // Only the low 16 bytes are written, so nothing past the single block is touched.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
  }
  static Vector Xor(Vector a, Vector b) { return _mm256_xor_si256(a, b); }
  // Each of these instructions runs one AES round on each 128-bit half independently.
  static Vector Encrypt(Vector v, Vector key) { return _mm256_aesenc_epi128(v, key); }
  static Vector EncryptLast(Vector v, Vector key) { return _mm256_aesenclast_epi128(v, key); }
  static Vector Decrypt(Vector v, Vector key) { return _mm256_aesdec_epi128(v, key); }
  static Vector DecryptLast(Vector v, Vector key) { return _mm256_aesdeclast_epi128(v, key); }
  static Vector PreviousBlocks(Vector current, Vector previous) {
    // Selector 0x21 takes the high half of previous as the low half and the low half of current as
    // the high half. Each block's lane then holds the block before it in the stream, which is the
    // value CBC decryption XORs in.
    return _mm256_permute2x128_si256(previous, current, 0x21);
  }
};

}  // namespace

void EncryptBlocksVaes256(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count) {
  // The true template argument selects encryption; the decrypt wrapper passes false.
  RunBlocksForRounds<Lanes256, true>(round_keys, rounds, in, out, count);
}

void DecryptBlocksVaes256(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count) {
  RunBlocksForRounds<Lanes256, false>(round_keys, rounds, in, out, count);
}

// cv holds the chaining value. It is updated so that a later call continues the same CBC stream.
void DecryptCbcVaes256(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                       const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  DecryptCbcForRounds<Lanes256>(round_keys, rounds, cv, in, out, blocks);
}

}  // namespace quillan::rijndael

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // x86
