// Modular exponentiation for any modulus, even ones (which Montgomery form cannot take):
// square and multiply from the top exponent bit, each product reduced by long division.
// Not constant time; the RSA paths with odd moduli go through cryptolib/montgomery instead.
#ifndef QUILLAN_CRYPTOLIB_NATURAL_ORDINARY_POW_H_
#define QUILLAN_CRYPTOLIB_NATURAL_ORDINARY_POW_H_

#include <cstddef>
#include <cstdint>

namespace quillan::natural {

// out[0, limbs) := base^exponent mod modulus. modulus has limbs limbs with a nonzero top limb;
// base has base_limbs limbs (any value); exponent holds exponent_bits bits in
// ceil(exponent_bits / 64) limbs, and exponent 0 gives 1 mod modulus. The working space is
// wiped afterwards.
void OrdinaryPow(std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
                 const std::uint64_t* exponent, std::size_t exponent_bits,
                 const std::uint64_t* modulus, std::size_t limbs);

}  // namespace quillan::natural

#endif  // QUILLAN_CRYPTOLIB_NATURAL_ORDINARY_POW_H_
