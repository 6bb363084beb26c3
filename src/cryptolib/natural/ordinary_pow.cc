/*
 * Computes base^exponent mod any modulus by left-to-right square-and-multiply. A single Divider
 * reduces every double-length product back to n limbs.
 */
#include "cryptolib/natural/ordinary_pow.h"

#include <vector>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/natural/division.h"
#include "cryptolib/natural/limbs.h"

namespace quillan::natural {

void OrdinaryPow(std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
                 const std::uint64_t* exponent, std::size_t exponent_bits,
                 const std::uint64_t* modulus, std::size_t limbs) {
  const std::size_t n = limbs;
  // Built once, so the shifted divisor and the growing work buffer are reused by every reduction
  // in the loop.
  Divider divider(modulus, n);
  // The reduced base, the accumulator and a product of two of them.
  std::vector<std::uint64_t> workspace(4 * n);
  std::uint64_t* reduced_base = workspace.data();
  std::uint64_t* accumulator = reduced_base + n;
  std::uint64_t* product = accumulator + n;
  divider.Remainder(base, base_limbs, reduced_base);
  const std::uint64_t one = 1;
  // The accumulator starts at 1 mod modulus, which is 0 when the modulus is 1.
  divider.Remainder(&one, 1, accumulator);
  // Example: exponent 5 (binary 101) takes the accumulator from 1 to b, then b^2, then b^4 * b =
  // b^5.
  for (std::size_t bit = exponent_bits; bit-- > 0;) {
    // product uses the last 2n limbs of the workspace, which is exactly the room a full n-by-n
    // product needs.
    MultiplyLimbs(product, accumulator, n, accumulator, n);
    divider.Remainder(product, 2 * n, accumulator);
    if ((exponent[bit / 64] >> (bit % 64)) & 1) {
      MultiplyLimbs(product, accumulator, n, reduced_base, n);
      divider.Remainder(product, 2 * n, accumulator);
    }
  }
  for (std::size_t j = 0; j < n; ++j) out[j] = accumulator[j];
  SecureFill(workspace.data(), 0, workspace.size() * sizeof(std::uint64_t));
}

}  // namespace quillan::natural
