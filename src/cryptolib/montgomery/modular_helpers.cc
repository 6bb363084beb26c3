#include "cryptolib/montgomery/modular_helpers.h"

#include <vector>

#include "cryptolib/natural/division.h"

namespace quillan::montgomery {

namespace {

// Room for a limb and its borrow.
__extension__ typedef unsigned __int128 Wide;

}  // namespace

std::uint64_t NegatedInverse(std::uint64_t odd) {
  // odd * odd = 1 mod 8 gives three correct bits; each Newton step doubles them.
  std::uint64_t inverse = odd;
  for (int step = 0; step < 5; ++step) inverse *= 2 - odd * inverse;
  return 0 - inverse;
}

void PowerOfTwoMod(std::size_t power, const std::uint64_t* modulus, std::size_t limbs,
                   std::uint64_t* out) {
  const std::size_t numerator_limbs = power / 64 + 1;
  if (numerator_limbs < limbs) {
    // 2^power is already below the modulus.
    for (std::size_t i = 0; i < limbs; ++i) out[i] = 0;
    out[power / 64] = std::uint64_t{1} << (power % 64);
    return;
  }
  std::vector<std::uint64_t> numerator(numerator_limbs, 0);
  numerator.back() = std::uint64_t{1} << (power % 64);
  natural::Divider(modulus, limbs).Remainder(numerator.data(), numerator_limbs, out);
}

void SubtractIfNotBelow(std::uint64_t* value, const std::uint64_t* modulus, std::size_t limbs) {
  // First only the final borrow of value - modulus (a borrow means value < modulus), then the
  // subtraction of the modulus or of zero, so that no secret difference needs a buffer.
  unsigned borrow = 0;
  for (std::size_t i = 0; i < limbs; ++i) {
    const Wide wide = static_cast<Wide>(value[i]) - modulus[i] - borrow;
    borrow = static_cast<unsigned>(wide >> 64) & 1;
  }
  const std::uint64_t subtract = static_cast<std::uint64_t>(borrow) - 1;
  borrow = 0;
  for (std::size_t i = 0; i < limbs; ++i) {
    const Wide wide = static_cast<Wide>(value[i]) - (modulus[i] & subtract) - borrow;
    value[i] = static_cast<std::uint64_t>(wide);
    borrow = static_cast<unsigned>(wide >> 64) & 1;
  }
}

}  // namespace quillan::montgomery
