// The AVX2 path of the Base64 codec: 24 bytes to 32 characters and back per step, the
// character classes found with nibble lookups (pshufb) instead of a table per byte.
#include "cryptolib/frame/base64_paths.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quillan::base64_detail {

#if defined(__x86_64__)

bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) std::size_t EncodeBlocksAvx2(const std::uint8_t* data,
                                                             std::size_t n, char* out) {
  // Per 32-bit lane the bytes s1 s0 s2 s1 of a 3-byte group, so that each 16-bit half holds
  // two of the four 6-bit fields.
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,
                                          1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // Fields a and c moved down by a high multiply, b and d up by a low multiply, each into
  // the low six bits of its own byte.
  const __m256i mask_ac = _mm256_set1_epi32(0x0FC0FC00);
  const __m256i shift_ac = _mm256_set1_epi32(0x04000040);
  const __m256i mask_bd = _mm256_set1_epi32(0x003F03F0);
  const __m256i shift_bd = _mm256_set1_epi32(0x01000010);
  // Character = field + offset of its range: 0-25 'A', 26-51 'a' - 26, 52-61 '0' - 52,
  // 62 '+' - 62, 63 '/' - 63, the range found as saturating (field - 51), or 13 below 26.
  const __m256i offsets = _mm256_setr_epi8(
      'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
      '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0, 'a' - 26, '0' - 52, '0' - 52, '0' - 52,
      '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63,
      'A', 0, 0);
  const __m256i fifty_one = _mm256_set1_epi8(51);
  const __m256i twenty_six = _mm256_set1_epi8(26);
  const __m256i thirteen = _mm256_set1_epi8(13);
  std::size_t i = 0;
  for (; i + 28 <= n; i += 24, out += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 12));
    const __m256i bytes =
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), spread);
    const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(bytes, mask_ac), shift_ac);
    const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(bytes, mask_bd), shift_bd);
    const __m256i fields = _mm256_or_si256(ac, bd);
    __m256i range = _mm256_subs_epu8(fields, fifty_one);
    range = _mm256_or_si256(range,
                            _mm256_and_si256(_mm256_cmpgt_epi8(twenty_six, fields), thirteen));
    const __m256i chars = _mm256_add_epi8(fields, _mm256_shuffle_epi8(offsets, range));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chars);
  }
  return i;
}

__attribute__((target("avx2"))) std::size_t DecodeCleanBlocksAvx2(const char* text,
                                                                  std::size_t n,
                                                                  std::uint8_t* out) {
  // A character is in the alphabet when the class bits of its low nibble and of its high
  // nibble have nothing in common. Every high nibble outside 2-7 and every "=" clash.
  const __m256i low_classes = _mm256_setr_epi8(
      0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B,
      0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B,
      0x1B, 0x1A);
  const __m256i high_classes = _mm256_setr_epi8(
      0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
      0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
      0x10, 0x10);
  // Value = character + offset by high nibble; "/" shares its high nibble with "+" and takes
  // the entry before it.
  const __m256i offsets = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0,
                                           0, 0, 0, 0);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i slash = _mm256_set1_epi8('/');
  // Four 6-bit values to one 24-bit number per lane, then its three bytes high first.
  const __m256i merge_pairs = _mm256_set1_epi32(0x01400140);
  const __m256i merge_quads = _mm256_set1_epi32(0x00011000);
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,
                                         2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i gather = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32, out += 24) {
    const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
    const __m256i high = _mm256_and_si256(_mm256_srli_epi32(chars, 4), nibble);
    const __m256i low = _mm256_and_si256(chars, nibble);
    const __m256i clash = _mm256_and_si256(_mm256_shuffle_epi8(low_classes, low),
                                           _mm256_shuffle_epi8(high_classes, high));
    if (!_mm256_testz_si256(clash, clash)) break;
    const __m256i index = _mm256_add_epi8(_mm256_cmpeq_epi8(chars, slash), high);
    const __m256i values = _mm256_add_epi8(chars, _mm256_shuffle_epi8(offsets, index));
    const __m256i pairs = _mm256_maddubs_epi16(values, merge_pairs);
    const __m256i quads = _mm256_madd_epi16(pairs, merge_quads);
    const __m256i packed =
        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(quads, order), gather);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(packed, 1));
  }
  return i;
}

#else

bool CpuHasAvx2() { return false; }
std::size_t EncodeBlocksAvx2(const std::uint8_t*, std::size_t, char*) { return 0; }
std::size_t DecodeCleanBlocksAvx2(const char*, std::size_t, std::uint8_t*) { return 0; }

#endif

}  // namespace quillan::base64_detail
