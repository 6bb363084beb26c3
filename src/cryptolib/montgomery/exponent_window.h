// The fixed-window walk of our own Montgomery exponentiation over a secret exponent: how wide
// the window is and which exponent bits a window holds. Both depend only on positions and
// sizes, never on the exponent's value, so the walk leaks nothing through time or memory.
#ifndef QUILLAN_CRYPTOLIB_MONTGOMERY_EXPONENT_WINDOW_H_
#define QUILLAN_CRYPTOLIB_MONTGOMERY_EXPONENT_WINDOW_H_

#include <cstddef>
#include <cstdint>

namespace quillan::montgomery {

// Window width for an exponent of exponent_bits bits: the table costs 2^width - 2
// multiplications up front and saves one per window, so short (public) exponents take narrow
// windows and private-sized ones 5 bits.
inline unsigned WindowWidth(std::size_t exponent_bits) {
  if (exponent_bits > 256) return 5;
  if (exponent_bits > 64) return 4;
  if (exponent_bits > 20) return 3;
  return exponent_bits > 6 ? 2 : 1;
}

// Bits [position, position + width) of the exponent (64-bit limbs, least significant first,
// exponent_limbs of them), for width <= 8. Which limbs are read depends on position alone.
inline unsigned WindowBits(const std::uint64_t* exponent, std::size_t exponent_limbs,
                           std::size_t position, unsigned width) {
  const std::size_t limb = position / 64;
  const unsigned shift = position % 64;
  std::uint64_t bits = exponent[limb] >> shift;
  if (shift + width > 64 && limb + 1 < exponent_limbs) bits |= exponent[limb + 1] << (64 - shift);
  return static_cast<unsigned>(bits & ((std::uint64_t{1} << width) - 1));
}

// All ones when a == b, else zero, without a branch.
inline std::uint64_t EqualMask(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t difference = a ^ b;
  // The top bit of (d | -d) is set exactly when d is nonzero.
  return ((difference | (0 - difference)) >> 63) - 1;
}

}  // namespace quillan::montgomery

#endif  // QUILLAN_CRYPTOLIB_MONTGOMERY_EXPONENT_WINDOW_H_
