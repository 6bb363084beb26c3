// Modular exponentiation in portable C++ for any 64-bit processor: Montgomery multiplication
// in 64-bit limbs (operand scanning, the product and the reduction in one pass), a fixed
// exponent window and a table read by full scan, so that time and memory accesses depend
// only on the operand sizes.
#ifndef QUILLAN_CRYPTOLIB_MONTGOMERY_PORTABLE_POW_H_
#define QUILLAN_CRYPTOLIB_MONTGOMERY_PORTABLE_POW_H_

#include <cstddef>
#include <cstdint>

namespace quillan::montgomery {

// out[0, limbs) := base^exponent mod modulus. modulus has limbs 64-bit limbs (least
// significant first), is odd and has a nonzero top limb; base has base_limbs <= limbs limbs
// and is below modulus; exponent holds exponent_bits >= 1 bits in ceil(exponent_bits / 64)
// limbs. The working space is wiped afterwards.
void PowPortable(std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
                 const std::uint64_t* exponent, std::size_t exponent_bits,
                 const std::uint64_t* modulus, std::size_t limbs);

}  // namespace quillan::montgomery

#endif  // QUILLAN_CRYPTOLIB_MONTGOMERY_PORTABLE_POW_H_
