// BigInt: the signed big integer under the RSA and number-conversion commands, with its
// conversions between number texts, byte strings and bit strings, and modular arithmetic.
//
// The representation is fixed (sign byte; magnitude words with the digit count first, then
// base-2^31 digits, least significant first). The arithmetic and the conversions run on the
// natural numbers of cryptolib/natural_number.h.
#ifndef QUILLAN_CRYPTOLIB_BIGINT_H_
#define QUILLAN_CRYPTOLIB_BIGINT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

struct BigInt {
  // 1 = positive or zero, 0 = negative. Zero is always positive.
  std::uint8_t sign = 1;
  // magnitude[0] = k >= 1 digits, magnitude[1..k] the base-2^31 digits, least significant
  // first, with no leading zero digit except the single digit of zero.
  std::vector<std::uint32_t> magnitude = {1, 0};

  bool IsZero() const { return magnitude[0] == 1 && magnitude[1] == 0; }
  // Overwrites the digits (for private exponents) and leaves zero.
  void Wipe();
};

enum class Ordering { kLess = -1, kEqual = 0, kGreater = 1 };

// Hex digits (either case) to big-endian bytes; an odd length gets a leading "0". Any
// other character counts by the low four bits of (code - 0x37).
std::string HexToBytes(std::string_view hex);
// Two uppercase digits per byte, high nibble first.
std::string BytesToHex(std::string_view bytes);

// Big-endian bytes <-> BigInt. Zero gives the single byte 0x00.
BigInt BytesToBigInt(std::string_view bytes);
std::string BigIntToBytes(const BigInt& value);

// One character "0"/"1" per bit, most significant first; zero gives "0".
BigInt BitsToBigInt(std::string_view bits);
std::string BigIntToBits(const BigInt& value);

// Leading characters that are neither a digit nor "-" are skipped (while two or more
// remain); a leading "-" makes the value negative; the digits up to the first non-digit
// are read.
BigInt DecimalToBigInt(std::string_view text);
// No leading zeros; "-" in front of a negative value; zero gives "0".
std::string BigIntToDecimal(const BigInt& value);

// Compares magnitudes only.
Ordering BigIntCompare(const BigInt& a, const BigInt& b);
// |a| mod |n|; zero when n is zero.
BigInt BigIntMod(const BigInt& a, const BigInt& n);
// |base|^|exponent| mod |modulus|: zero when base mod modulus is zero (or the modulus is
// zero). For an odd modulus the exponentiation takes the same time and memory accesses
// whatever the exponent's and base's values (the exponent may be a private key).
BigInt BigIntModPow(const BigInt& base, const BigInt& exponent, const BigInt& modulus);

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_BIGINT_H_
