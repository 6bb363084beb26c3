// The ways this library computes an exponentiation modulo an odd number in constant time: our
// portable Montgomery code everywhere, GMP's mpn_sec_powm where the build has GMP, and faster
// paths where the processor has the instructions. Each path is reachable on its own, so that
// tests hold every one of them to GMP.
#ifndef QUILLAN_CRYPTOLIB_MONTGOMERY_POW_PATHS_H_
#define QUILLAN_CRYPTOLIB_MONTGOMERY_POW_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan::montgomery {

enum class PowPath {
  kPortable,  // portable_pow.h: any 64-bit processor, any size.
  kGmp,       // mpn_sec_powm: any processor, any size, in builds with GMP.
  kIfma,      // AVX-512 IFMA, moduli up to kIfmaMaxModulusBits.
};
inline constexpr PowPath kPowPaths[] = {PowPath::kPortable, PowPath::kGmp, PowPath::kIfma};

// Whether path runs in this build on this processor for a modulus of modulus_bits bits.
bool PowPathAvailable(PowPath path, std::size_t modulus_bits);

// The fastest path available for a modulus of modulus_bits bits; the processor is asked once.
PowPath FastestPowPath(std::size_t modulus_bits);

// out[0, limbs) := base^exponent mod modulus on path, which must be available. modulus has
// limbs 64-bit limbs (least significant first), is odd and has a nonzero top limb; base has
// base_limbs <= limbs limbs and is below modulus; exponent holds exponent_bits >= 1 bits in
// ceil(exponent_bits / 64) limbs. Time and memory accesses depend only on limbs, base_limbs
// and exponent_bits; secret intermediates are wiped.
void PowOnPath(PowPath path, std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
               const std::uint64_t* exponent, std::size_t exponent_bits,
               const std::uint64_t* modulus, std::size_t limbs);

}  // namespace quillan::montgomery

#endif  // QUILLAN_CRYPTOLIB_MONTGOMERY_POW_PATHS_H_
