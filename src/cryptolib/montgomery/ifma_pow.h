// Modular exponentiation on AVX-512 IFMA: almost-Montgomery multiplication in 52-bit limbs
// held eight to a 512-bit register, a fixed exponent window and a table read by full scan, so
// that time and memory accesses depend only on the operand sizes.
#ifndef QUILLAN_CRYPTOLIB_MONTGOMERY_IFMA_POW_H_
#define QUILLAN_CRYPTOLIB_MONTGOMERY_IFMA_POW_H_

#include <cstddef>
#include <cstdint>

namespace quillan::montgomery {

// The largest modulus the IFMA path takes: ten registers of 52-bit limbs, less the two bits
// of headroom that almost-Montgomery multiplication needs.
inline constexpr std::size_t kIfmaMaxModulusBits = 10 * 8 * 52 - 2;

// out[0, limbs) := base^exponent mod modulus. modulus has limbs 64-bit limbs (least
// significant first), is odd, has a nonzero top limb and at most kIfmaMaxModulusBits bits;
// base has base_limbs <= limbs limbs and is below modulus; exponent holds exponent_bits >= 1
// bits in ceil(exponent_bits / 64) limbs. Only for a processor with CpuHasAvx512Ifma().
void PowIfma(std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
             const std::uint64_t* exponent, std::size_t exponent_bits, const std::uint64_t* modulus,
             std::size_t limbs);

}  // namespace quillan::montgomery

#endif  // QUILLAN_CRYPTOLIB_MONTGOMERY_IFMA_POW_H_
