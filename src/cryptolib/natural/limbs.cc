/*
 * Basic operations on natural numbers held as 64-bit limbs, least significant first. Length and
 * comparison trim high zero limbs before they look at values. Multiplication and multiply-add
 * carry through a 128-bit Wide, which is always large enough. NormalizedLimbDivisor computes one
 * reciprocal in its constructor and reuses it for every two-limb division, which DivideInPlace
 * chains from the top limb down.
 */
#include "cryptolib/natural/limbs.h"

namespace quillan::natural {

std::size_t SignificantLimbs(const std::uint64_t* a, std::size_t limbs) {
  while (limbs > 0 && a[limbs - 1] == 0) --limbs;
  return limbs;
}

std::size_t BitLength(const std::uint64_t* a, std::size_t limbs) {
  limbs = SignificantLimbs(a, limbs);
  if (limbs == 0) return 0;
  // Example: a single limb 5 has 61 leading zeros, so the result is 64 - 61 = 3.
  return 64 * limbs - static_cast<std::size_t>(__builtin_clzll(a[limbs - 1]));
}

int CompareLimbs(const std::uint64_t* a, std::size_t a_limbs, const std::uint64_t* b,
                 std::size_t b_limbs) {
  a_limbs = SignificantLimbs(a, a_limbs);
  b_limbs = SignificantLimbs(b, b_limbs);
  // After trimming, a longer number is larger. Otherwise the limbs are compared from the top, and
  // the loop stops at the first difference, so its time depends on the values.
  if (a_limbs != b_limbs) return a_limbs < b_limbs ? -1 : 1;
  for (std::size_t i = a_limbs; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

void MultiplyLimbs(std::uint64_t* out, const std::uint64_t* a, std::size_t a_limbs,
                   const std::uint64_t* b, std::size_t b_limbs) {
  // Each row adds into out, so out has to start at zero.
  for (std::size_t i = 0; i < a_limbs + b_limbs; ++i) out[i] = 0;
  for (std::size_t i = 0; i < b_limbs; ++i) {
    const std::uint64_t factor = b[i];
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < a_limbs; ++j) {
      const Wide sum = static_cast<Wide>(a[j]) * factor + out[i + j] + carry;
      out[i + j] = static_cast<std::uint64_t>(sum);
      carry = static_cast<std::uint64_t>(sum >> 64);
    }
    // Stored, not added: earlier rows reach only up to index i - 1 + a_limbs, so this slot is
    // still zero.
    out[i + a_limbs] = carry;
  }
}

std::uint64_t MultiplyAddLimb(std::uint64_t* a, std::size_t limbs, std::uint64_t factor,
                              std::uint64_t addend) {
  // The addend goes in as the first carry. a[i] * factor + carry is at most 2^128 - 2^64, so the
  // sum always fits in Wide.
  std::uint64_t carry = addend;
  for (std::size_t i = 0; i < limbs; ++i) {
    const Wide sum = static_cast<Wide>(a[i]) * factor + carry;
    a[i] = static_cast<std::uint64_t>(sum);
    carry = static_cast<std::uint64_t>(sum >> 64);
  }
  return carry;
}

NormalizedLimbDivisor::NormalizedLimbDivisor(std::uint64_t divisor) : divisor_(divisor) {
  // floor((2^128 - 1) / divisor) - 2^64, which fits a limb because the top bit is set.
  const Wide numerator = (static_cast<Wide>(~divisor) << 64) | ~std::uint64_t{0};
  reciprocal_ = static_cast<std::uint64_t>(numerator / divisor);
}

std::uint64_t NormalizedLimbDivisor::Divide(std::uint64_t high, std::uint64_t low,
                                            std::uint64_t* remainder) const {
  // The estimate (reciprocal + 2^64) * high / 2^64 + 1 is at most one too large and, after
  // that correction, at most one too small.
  const Wide estimate = static_cast<Wide>(reciprocal_) * high + ((static_cast<Wide>(high) << 64) | low);
  // The +1 makes the estimate err upward, so each of the two corrections below runs at most once.
  std::uint64_t quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
  std::uint64_t rest = low - quotient * divisor_;
  // If rest comes out above the estimate's low half, the subtraction wrapped, so the quotient was
  // one too large.
  if (rest > static_cast<std::uint64_t>(estimate)) {
    --quotient;
    rest += divisor_;
  }
  if (rest >= divisor_) {
    ++quotient;
    rest -= divisor_;
  }
  *remainder = rest;
  return quotient;
}

std::uint64_t NormalizedLimbDivisor::DivideInPlace(std::uint64_t* a, std::size_t limbs) const {
  std::uint64_t remainder = 0;
  // Each remainder is below the divisor and becomes the high word of the next step, which keeps
  // Divide's precondition high < divisor.
  for (std::size_t i = limbs; i-- > 0;) a[i] = Divide(remainder, a[i], &remainder);
  return remainder;
}

}  // namespace quillan::natural
