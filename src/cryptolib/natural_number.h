// Natural numbers for BigInt and the RSA and number-text commands: an owning number that
// wipes its limbs, conversions between it and hex and decimal digit texts, byte strings and
// base-2^31 digits, remainders, and modular exponentiation that runs in constant time for the
// odd moduli of RSA. Builds with GMP take its subquadratic decimal conversions and division
// and its exponentiation for even moduli; builds without it take our portable code
// (cryptolib/natural). Either way the results are the same.
#ifndef QUILLAN_CRYPTOLIB_NATURAL_NUMBER_H_
#define QUILLAN_CRYPTOLIB_NATURAL_NUMBER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::numbers {

class Number {
 public:
  Number() = default;
  ~Number() { Wipe(); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;

  bool IsZero() const { return limbs_.empty(); }
  // 64-bit limbs, least significant first, without high zero limbs (none for zero).
  const std::vector<std::uint64_t>& limbs() const { return limbs_; }

  // Wipes the old value and gives room for count limbs, all zero, to be written; Trim()
  // afterwards restores the form above.
  std::uint64_t* Reset(std::size_t count);
  void Trim();
  // The value of count limbs (any high limbs may be zero).
  void Assign(const std::uint64_t* limbs, std::size_t count);
  // Overwrites every allocated limb (for secret exponents); the value becomes zero.
  void Wipe();

 private:
  std::vector<std::uint64_t> limbs_;
};

// The number of bits of value (0 for zero).
std::size_t BitLength(const Number& value);
// -1, 0 or 1 as a < b, a == b or a > b.
int Compare(const Number& a, const Number& b);

// Hex digits (0-9, A-F, a-f), leading zeros allowed, empty gives zero. False, with out
// unchanged, when another character is among them.
bool SetFromHex(Number& out, std::string_view hex);
// Decimal digits (0-9), leading zeros allowed, empty gives zero. False, with out unchanged,
// when another character is among them.
bool SetFromDecimal(Number& out, std::string_view digits);
// Uppercase hex of the value with an even number of digits, so a top byte below 0x10 keeps
// its leading "0"; zero gives "00".
std::string ToEvenHex(const Number& value);
// Decimal digits of the value without leading zeros; zero gives "0".
std::string ToDecimal(const Number& value);

// Big-endian bytes, leading zeros allowed.
void SetFromBytes(Number& out, std::string_view bytes);
// Big-endian bytes without leading zero bytes; zero gives none.
std::string ToBytes(const Number& value);
// Base-2^31 digits (each below 2^31), least significant first.
void SetFromDigits31(Number& out, const std::uint32_t* digits, std::size_t count);
// The lowest count base-2^31 digits of value, least significant first.
void ToDigits31(const Number& value, std::uint32_t* digits, std::size_t count);

// out := a mod modulus, for a nonzero modulus; out may be a.
void Mod(Number& out, const Number& a, const Number& modulus);

// out := base^exponent mod modulus, for a nonzero modulus; exponent zero gives 1 whatever the
// modulus. For an odd modulus the time and memory accesses depend only on the sizes of the
// operands, not on their values, and the working space is wiped afterwards; the work runs on
// the fastest path the processor offers (cryptolib/montgomery/pow_paths.h). An even modulus
// takes an ordinary exponentiation. out must not be one of the operands.
void ModPow(Number& out, const Number& base, const Number& exponent, const Number& modulus);

}  // namespace quillan::numbers

#endif  // QUILLAN_CRYPTOLIB_NATURAL_NUMBER_H_
