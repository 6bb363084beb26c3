#include "cryptolib/montgomery/ifma_pow.h"

// GCC 12's AVX-512 intrinsics start the unmasked forms from a deliberately undefined vector,
// which its own uninitialised-use warnings then report in every caller.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <array>
#include <utility>
#include <vector>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/montgomery/exponent_window.h"
#include "cryptolib/montgomery/modular_helpers.h"

namespace quillan::montgomery {

namespace {

// Room for a limb product, and for the bits in flight between 64-bit and 52-bit limbs.
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kMask52 = (std::uint64_t{1} << 52) - 1;
constexpr std::size_t kLanes = 8;
constexpr std::size_t kMaxVectors = 10;

// Numbers here are kVectors * 8 limbs of 52 bits, least significant first, of which the first
// `limbs` carry the value and the rest are zero. Multiplies a by b and divides by
// R = 2^(52 * limbs) modulo m: out = a * b / R mod m up to one m, that is out < 2m, for
// a, b < 2m and 4m < R (almost-Montgomery multiplication). m_inverse is -1 / m mod 2^52. out
// may be a or b. A round per limb rather than per lane saves the rounds of the padding.
//
// Each round adds a * b[i] and the multiple y * m that clears the lowest limb, then drops
// that limb by moving every limb down one lane. The low halves of the 104-bit products go in
// before the move and the high halves after it, where they land one limb up. The lanes are
// 64 bits wide and take the sums unnormalised (four 52-bit terms a round, well below 2^64
// after 80 rounds); carries are resolved once at the end.
//
// The lowest limb, from which y comes, is kept in a scalar register instead: y is then ready
// a few cycles after the round starts rather than after a trip through the vector unit, and
// the next lowest limb is read from its lane before this round's y * m reaches it (that term
// is added in the scalar register too). The vector's own lowest lane is never read.
template <std::size_t kVectors>
__attribute__((target("avx512f,avx512ifma"))) void AlmostMontgomeryMultiply(
    std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, const std::uint64_t* m,
    std::uint64_t m_inverse, std::size_t limbs) {
  __m512i sum[kVectors];
#pragma GCC unroll 16
  for (std::size_t k = 0; k < kVectors; ++k) sum[k] = _mm512_setzero_si512();
  const std::uint64_t a0 = a[0];
  const std::uint64_t m0 = m[0];
  const std::uint64_t m1 = m[1];
  std::uint64_t lowest = 0;
  for (std::size_t i = 0; i < limbs; ++i) {
    const __m512i bi = _mm512_set1_epi64(static_cast<long long>(b[i]));
#pragma GCC unroll 16
    for (std::size_t k = 0; k < kVectors; ++k) {
      sum[k] = _mm512_madd52lo_epu64(sum[k], _mm512_loadu_si512(a + kLanes * k), bi);
    }
    const auto next_lowest =
        static_cast<std::uint64_t>(_mm_extract_epi64(_mm512_castsi512_si128(sum[0]), 1));
    Wide low = lowest + static_cast<Wide>(a0) * b[i];
    const std::uint64_t y = (static_cast<std::uint64_t>(low) * m_inverse) & kMask52;
    low += static_cast<Wide>(m0) * y;
    // low is now a multiple of 2^52; what lies above goes to the next limb.
    lowest = static_cast<std::uint64_t>(low >> 52) + next_lowest + ((m1 * y) & kMask52);
    const __m512i yv = _mm512_set1_epi64(static_cast<long long>(y));
#pragma GCC unroll 16
    for (std::size_t k = 0; k < kVectors; ++k) {
      sum[k] = _mm512_madd52lo_epu64(sum[k], _mm512_loadu_si512(m + kLanes * k), yv);
    }
#pragma GCC unroll 16
    for (std::size_t k = 0; k + 1 < kVectors; ++k) {
      sum[k] = _mm512_alignr_epi64(sum[k + 1], sum[k], 1);
    }
    sum[kVectors - 1] = _mm512_alignr_epi64(_mm512_setzero_si512(), sum[kVectors - 1], 1);
#pragma GCC unroll 16
    for (std::size_t k = 0; k < kVectors; ++k) {
      sum[k] = _mm512_madd52hi_epu64(sum[k], _mm512_loadu_si512(a + kLanes * k), bi);
      sum[k] = _mm512_madd52hi_epu64(sum[k], _mm512_loadu_si512(m + kLanes * k), yv);
    }
  }
#pragma GCC unroll 16
  for (std::size_t k = 0; k < kVectors; ++k) _mm512_storeu_si512(out + kLanes * k, sum[k]);
  out[0] = lowest;
  std::uint64_t carry = 0;
  for (std::size_t j = 0; j < kVectors * kLanes; ++j) {
    const std::uint64_t limb = out[j] + carry;
    out[j] = limb & kMask52;
    carry = limb >> 52;
  }
}

// out := the table entry at index, read by a scan of every entry under masks, so that the
// memory accesses do not depend on index.
template <std::size_t kVectors>
__attribute__((target("avx512f"))) void SelectEntry(std::uint64_t* out, const std::uint64_t* table,
                                                    std::size_t entries, unsigned index) {
  __m512i chosen[kVectors];
#pragma GCC unroll 16
  for (std::size_t k = 0; k < kVectors; ++k) chosen[k] = _mm512_setzero_si512();
  for (std::size_t e = 0; e < entries; ++e) {
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(EqualMask(e, index)));
    const std::uint64_t* entry = table + e * kVectors * kLanes;
#pragma GCC unroll 16
    for (std::size_t k = 0; k < kVectors; ++k) {
      chosen[k] = _mm512_or_si512(chosen[k],
                                  _mm512_and_si512(mask, _mm512_loadu_si512(entry + kLanes * k)));
    }
  }
#pragma GCC unroll 16
  for (std::size_t k = 0; k < kVectors; ++k) _mm512_storeu_si512(out + kLanes * k, chosen[k]);
}

// The 52-bit limbs of in (64-bit limbs), as many as out has; missing limbs are zero.
void ToLimbs52(const std::uint64_t* in, std::size_t in_limbs, std::uint64_t* out,
               std::size_t out_limbs) {
  Wide pending = 0;
  unsigned pending_bits = 0;
  std::size_t next = 0;
  for (std::size_t j = 0; j < out_limbs; ++j) {
    if (pending_bits < 52) {
      if (next < in_limbs) pending |= static_cast<Wide>(in[next]) << pending_bits;
      ++next;
      pending_bits += 64;
    }
    out[j] = static_cast<std::uint64_t>(pending) & kMask52;
    pending >>= 52;
    pending_bits -= 52;
  }
}

// The 64-bit limbs of in (52-bit limbs), as many as out has.
void FromLimbs52(const std::uint64_t* in, std::size_t in_limbs, std::uint64_t* out,
                 std::size_t out_limbs) {
  Wide pending = 0;
  unsigned pending_bits = 0;
  std::size_t next = 0;
  for (std::size_t i = 0; i < out_limbs; ++i) {
    while (pending_bits < 64) {
      if (next < in_limbs) pending |= static_cast<Wide>(in[next]) << pending_bits;
      ++next;
      pending_bits += 52;
    }
    out[i] = static_cast<std::uint64_t>(pending);
    pending >>= 64;
    pending_bits -= 64;
  }
}

template <std::size_t kVectors>
__attribute__((target("avx512f,avx512ifma"))) void PowWithVectors(
    std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
    const std::uint64_t* exponent, std::size_t exponent_bits, const std::uint64_t* modulus,
    std::size_t limbs) {
  constexpr std::size_t kLimbs = kVectors * kLanes;
  const std::size_t modulus_bits =
      64 * limbs - static_cast<std::size_t>(__builtin_clzll(modulus[limbs - 1]));
  // Two bits of headroom: 4m < R.
  const std::size_t value_limbs = (modulus_bits + 2 + 51) / 52;
  const unsigned width = WindowWidth(exponent_bits);
  const std::size_t entries = std::size_t{1} << width;
  // One allocation for everything: the modulus, R^2 mod m, one, the accumulator, the chosen
  // entry and the table, each on its own cache lines.
  std::vector<std::uint64_t> workspace(kLimbs * (5 + entries) + kLanes);
  std::uint64_t* m = workspace.data();
  while (reinterpret_cast<std::uintptr_t>(m) % 64 != 0) ++m;
  std::uint64_t* r_squared = m + kLimbs;
  std::uint64_t* one = r_squared + kLimbs;
  std::uint64_t* accumulator = one + kLimbs;
  std::uint64_t* chosen = accumulator + kLimbs;
  std::uint64_t* table = chosen + kLimbs;

  ToLimbs52(modulus, limbs, m, kLimbs);
  const std::uint64_t m_inverse = NegatedInverse(modulus[0]) & kMask52;
  PowerOfTwoMod(2 * 52 * value_limbs, modulus, limbs, out);
  ToLimbs52(out, limbs, r_squared, kLimbs);
  one[0] = 1;
  auto multiply = [&](std::uint64_t* product, const std::uint64_t* a, const std::uint64_t* b) {
    AlmostMontgomeryMultiply<kVectors>(product, a, b, m, m_inverse, value_limbs);
  };

  // Entry e holds base^e * R mod m (up to one m).
  ToLimbs52(base, base_limbs, accumulator, kLimbs);
  multiply(table, r_squared, one);
  multiply(table + kLimbs, accumulator, r_squared);
  for (std::size_t e = 2; e < entries; ++e) {
    multiply(table + e * kLimbs, table + (e - 1) * kLimbs, table + kLimbs);
  }

  const std::size_t exponent_limbs = (exponent_bits + 63) / 64;
  std::size_t position = (exponent_bits - 1) / width * width;
  SelectEntry<kVectors>(accumulator, table, entries,
                        WindowBits(exponent, exponent_limbs, position,
                                   static_cast<unsigned>(exponent_bits - position)));
  while (position > 0) {
    position -= width;
    for (unsigned s = 0; s < width; ++s) multiply(accumulator, accumulator, accumulator);
    SelectEntry<kVectors>(chosen, table, entries,
                          WindowBits(exponent, exponent_limbs, position, width));
    multiply(accumulator, accumulator, chosen);
  }
  // Out of Montgomery form; the result is at most m, and equals m only for a multiple of m.
  multiply(accumulator, accumulator, one);
  FromLimbs52(accumulator, kLimbs, out, limbs);
  SubtractIfNotBelow(out, modulus, limbs);
  SecureFill(workspace.data(), 0, workspace.size() * sizeof(std::uint64_t));
}

using PowFunction = void (*)(std::uint64_t*, const std::uint64_t*, std::size_t,
                             const std::uint64_t*, std::size_t, const std::uint64_t*, std::size_t);

template <std::size_t... kIndex>
constexpr std::array<PowFunction, sizeof...(kIndex)> PowFunctions(std::index_sequence<kIndex...>) {
  return {&PowWithVectors<kIndex + 1>...};
}

constexpr std::array<PowFunction, kMaxVectors> kPowByVectors =
    PowFunctions(std::make_index_sequence<kMaxVectors>());

}  // namespace

void PowIfma(std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
             const std::uint64_t* exponent, std::size_t exponent_bits, const std::uint64_t* modulus,
             std::size_t limbs) {
  const std::size_t modulus_bits =
      64 * limbs - static_cast<std::size_t>(__builtin_clzll(modulus[limbs - 1]));
  // Two bits of headroom: 4m < R.
  const std::size_t vectors = (modulus_bits + 2 + 52 * kLanes - 1) / (52 * kLanes);
  kPowByVectors[vectors - 1](out, base, base_limbs, exponent, exponent_bits, modulus, limbs);
}

}  // namespace quillan::montgomery
