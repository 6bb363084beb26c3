// Natural numbers as arrays of 64-bit limbs, least significant first: the few operations on
// them that the conversions, the division and the exponentiations share. Nothing here looks
// at the processor or allocates.
#ifndef QUILLAN_CRYPTOLIB_NATURAL_LIMBS_H_
#define QUILLAN_CRYPTOLIB_NATURAL_LIMBS_H_

#include <cstddef>
#include <cstdint>

namespace quillan::natural {

// Room for the product of two limbs plus two more limbs.
__extension__ typedef unsigned __int128 Wide;

// The count of limbs below the highest nonzero one (0 for zero).
std::size_t SignificantLimbs(const std::uint64_t* a, std::size_t limbs);

// The number of bits of a (0 for zero).
std::size_t BitLength(const std::uint64_t* a, std::size_t limbs);

// -1, 0 or 1 as a < b, a == b or a > b; either may have high zero limbs.
int CompareLimbs(const std::uint64_t* a, std::size_t a_limbs, const std::uint64_t* b,
                 std::size_t b_limbs);

// out[0, a_limbs + b_limbs) := a * b, schoolbook. out must not overlap a or b.
void MultiplyLimbs(std::uint64_t* out, const std::uint64_t* a, std::size_t a_limbs,
                   const std::uint64_t* b, std::size_t b_limbs);

// a := a * factor + addend over limbs limbs; returns the limb carried out of the top.
std::uint64_t MultiplyAddLimb(std::uint64_t* a, std::size_t limbs, std::uint64_t factor,
                              std::uint64_t addend);

// Division by one limb whose top bit is set, with a reciprocal found once (Moller and
// Granlund, "Improved division by invariant integers"), so that each step is two
// multiplications rather than a hardware division.
class NormalizedLimbDivisor {
 public:
  explicit NormalizedLimbDivisor(std::uint64_t divisor);

  // (high * 2^64 + low) / divisor for high < divisor; the remainder goes to *remainder.
  std::uint64_t Divide(std::uint64_t high, std::uint64_t low, std::uint64_t* remainder) const;

  // a := a / divisor over limbs limbs, most significant first; returns the remainder.
  std::uint64_t DivideInPlace(std::uint64_t* a, std::size_t limbs) const;

 private:
  std::uint64_t divisor_;
  std::uint64_t reciprocal_;
};

}  // namespace quillan::natural

#endif  // QUILLAN_CRYPTOLIB_NATURAL_LIMBS_H_
