// The steps around a Montgomery exponentiation that every kernel shares: the constant of the
// reduction, the power of two that carries numbers into Montgomery form, and the last
// constant-time subtraction that makes a result exact.
#ifndef QUILLAN_CRYPTOLIB_MONTGOMERY_MODULAR_HELPERS_H_
#define QUILLAN_CRYPTOLIB_MONTGOMERY_MODULAR_HELPERS_H_

#include <cstddef>
#include <cstdint>

namespace quillan::montgomery {

// -1 / odd mod 2^64.
std::uint64_t NegatedInverse(std::uint64_t odd);

// out[0, limbs) := 2^power mod modulus (limbs 64-bit limbs, nonzero top limb). The modulus
// and the power are public, so this takes the ordinary long division.
void PowerOfTwoMod(std::size_t power, const std::uint64_t* modulus, std::size_t limbs,
                   std::uint64_t* out);

// value := value - modulus when value >= modulus, with the same instructions and memory
// accesses either way.
void SubtractIfNotBelow(std::uint64_t* value, const std::uint64_t* modulus, std::size_t limbs);

}  // namespace quillan::montgomery

#endif  // QUILLAN_CRYPTOLIB_MONTGOMERY_MODULAR_HELPERS_H_
