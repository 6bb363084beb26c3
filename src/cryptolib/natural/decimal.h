// Decimal digit texts to and from limbs, nineteen digits (one limb's worth) at a time. The
// work grows with the square of the length, which stays small for the numbers that people
// type or that RSA uses.
#ifndef QUILLAN_CRYPTOLIB_NATURAL_DECIMAL_H_
#define QUILLAN_CRYPTOLIB_NATURAL_DECIMAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillan::natural {

// out := the number whose decimal digits are values[0, count) (each 0-9, most significant
// first), without high zero limbs (empty for zero).
void LimbsFromDecimal(const std::uint8_t* values, std::size_t count,
                      std::vector<std::uint64_t>& out);

// The decimal digits of a (limbs limbs) without leading zeros; "0" for zero.
std::string DecimalFromLimbs(const std::uint64_t* a, std::size_t limbs);

}  // namespace quillan::natural

#endif  // QUILLAN_CRYPTOLIB_NATURAL_DECIMAL_H_
