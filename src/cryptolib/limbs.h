// Natural-number arithmetic on little-endian 64-bit limbs: the inner arithmetic of BigInt
// (long division, Montgomery exponentiation).
#ifndef QUILLAN_CRYPTOLIB_LIMBS_H_
#define QUILLAN_CRYPTOLIB_LIMBS_H_

#include <cstdint>
#include <vector>

namespace quillan::limbs {

// Least significant limb first; normalised values have no zero top limb (zero is empty).
using Limbs = std::vector<std::uint64_t>;

void Normalize(Limbs& a);
// -1, 0 or 1 for a < b, a = b, a > b (normalised operands).
int Compare(const Limbs& a, const Limbs& b);
// a := a * m + add.
void MulAddSmall(Limbs& a, std::uint64_t m, std::uint64_t add);
// a := a div d (d != 0); returns a mod d.
std::uint64_t DivSmall(Limbs& a, std::uint64_t d);
Limbs Multiply(const Limbs& a, const Limbs& b);
// a mod n; n must not be zero.
Limbs Mod(const Limbs& a, const Limbs& n);
// base^exponent mod modulus for a modulus above 1: Montgomery multiplication with a 4-bit
// window when the modulus is odd, multiply-and-reduce otherwise.
Limbs ModPow(const Limbs& base, const Limbs& exponent, const Limbs& modulus);
// Overwrites the limbs (secret exponents) and empties a.
void Wipe(Limbs& a);

}  // namespace quillan::limbs

#endif  // QUILLAN_CRYPTOLIB_LIMBS_H_
