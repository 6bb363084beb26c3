/*
 * Picks and runs one of three constant-time exponentiation paths for odd moduli. PowPathAvailable
 * decides whether a path can run, from the build's GMP flag and from a processor check with a size
 * cap for IFMA. FastestPowPath tries the paths from fastest to slowest. PowOnPath forwards the
 * same arguments unchanged to the chosen kernel, so every path shares one contract and tests can
 * call each path directly.
 */
#include "cryptolib/montgomery/pow_paths.h"

#if QUILLAN_HAVE_GMP
#include <gmp.h>
#endif

#include <vector>

#include "cryptolib/frame/cpu_features.h"
#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/montgomery/ifma_pow.h"
#include "cryptolib/montgomery/portable_pow.h"

namespace quillan::montgomery {

namespace {

#if QUILLAN_HAVE_GMP
void PowGmp(std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
            const std::uint64_t* exponent, std::size_t exponent_bits, const std::uint64_t* modulus,
            std::size_t limbs) {
  // The casts below treat our 64-bit limbs as GMP limbs, which is exact only when both are 64 bits
  // with no nail bits.
  static_assert(sizeof(mp_limb_t) == sizeof(std::uint64_t) && GMP_NUMB_BITS == 64);
  const auto n = static_cast<mp_size_t>(limbs);
  const auto base_size = static_cast<mp_size_t>(base_limbs);
  // mpn_sec_powm_itch gives the scratch size mpn_sec_powm needs for these operand sizes.
  std::vector<mp_limb_t> scratch(
      static_cast<std::size_t>(mpn_sec_powm_itch(base_size, exponent_bits, n)));
  mpn_sec_powm(reinterpret_cast<mp_limb_t*>(out), reinterpret_cast<const mp_limb_t*>(base),
               base_size, reinterpret_cast<const mp_limb_t*>(exponent), exponent_bits,
               reinterpret_cast<const mp_limb_t*>(modulus), n, scratch.data());
  // The scratch held secret intermediates, so it is zeroed before the vector frees it.
  SecureFill(scratch.data(), 0, scratch.size() * sizeof(mp_limb_t));
}
#endif

}  // namespace

bool PowPathAvailable(PowPath path, std::size_t modulus_bits) {
  switch (path) {
    case PowPath::kPortable:
      return true;
    case PowPath::kGmp:
#if QUILLAN_HAVE_GMP
      return true;
#else
      return false;
#endif
    case PowPath::kIfma:
      // IFMA needs both the processor feature and a modulus within its size cap; a larger modulus
      // falls through to another path.
      return CpuHasAvx512Ifma() && modulus_bits <= kIfmaMaxModulusBits;
  }
  // Reached only for a value outside the listed enumerators.
  return false;
}

PowPath FastestPowPath(std::size_t modulus_bits) {
  // The checks run from fastest to slowest, and the portable path is the fallback that always
  // works.
  if (PowPathAvailable(PowPath::kIfma, modulus_bits)) return PowPath::kIfma;
  if (PowPathAvailable(PowPath::kGmp, modulus_bits)) return PowPath::kGmp;
  return PowPath::kPortable;
}

void PowOnPath(PowPath path, std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
               const std::uint64_t* exponent, std::size_t exponent_bits,
               const std::uint64_t* modulus, std::size_t limbs) {
  switch (path) {
    case PowPath::kPortable:
      PowPortable(out, base, base_limbs, exponent, exponent_bits, modulus, limbs);
      return;
    case PowPath::kGmp:
#if QUILLAN_HAVE_GMP
      PowGmp(out, base, base_limbs, exponent, exponent_bits, modulus, limbs);
#endif
      // In a build without GMP this case returns without writing out, so callers must check the
      // path first.
      return;
    case PowPath::kIfma:
      PowIfma(out, base, base_limbs, exponent, exponent_bits, modulus, limbs);
      return;
  }
}

}  // namespace quillan::montgomery
