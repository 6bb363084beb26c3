// Natural numbers on GMP for BigInt and the RSA and number-text commands: an owning integer
// that can wipe its limbs, conversions from and to hex and decimal digit texts, and modular
// exponentiation that runs in constant time for the odd moduli of RSA.
#ifndef QUILLAN_CRYPTOLIB_GMP_NUMBER_H_
#define QUILLAN_CRYPTOLIB_GMP_NUMBER_H_

#include <gmp.h>

#include <string>
#include <string_view>

namespace quillan::gmp {

class Number {
 public:
  Number() { mpz_init(value_); }
  ~Number() { mpz_clear(value_); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;

  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }
  bool IsZero() const { return mpz_sgn(value_) == 0; }

  // Overwrites every allocated limb (for secret exponents); the value becomes zero.
  void Wipe();

 private:
  mpz_t value_;
};

// Hex digits (0-9, A-F, a-f), leading zeros allowed, empty gives zero. False, with out
// unchanged, when another character is among them. The digits are wiped from the working
// buffer afterwards, since they may be a private exponent.
bool SetFromHex(Number& out, std::string_view hex);
// Decimal digits (0-9), leading zeros allowed, empty gives zero. False, with out unchanged,
// when another character is among them.
bool SetFromDecimal(Number& out, std::string_view digits);

// Uppercase hex of the magnitude with an even number of digits, so a top byte below 0x10
// keeps its leading "0"; zero gives "00".
std::string ToEvenHex(const Number& value);
// Decimal digits of the magnitude without leading zeros; zero gives "0".
std::string ToDecimal(const Number& value);

// out := base^exponent mod modulus, for 0 < base < modulus (a larger base is reduced first).
// For an odd modulus the time and memory accesses depend only on the sizes of the operands,
// not on their values, and the working space is wiped afterwards; the work runs on the
// fastest path the processor offers (cryptolib/montgomery/pow_paths.h). An even modulus
// takes GMP's ordinary exponentiation.
void ModPow(Number& out, const Number& base, const Number& exponent, const Number& modulus);

}  // namespace quillan::gmp

#endif  // QUILLAN_CRYPTOLIB_GMP_NUMBER_H_
