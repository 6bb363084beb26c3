/*
 * Converts BigInt values to and from bytes, hex, binary and decimal text, and compares, reduces
 * and raises them to a power modulo another. A BigInt holds its digit count k in magnitude[0] and
 * k 31-bit digits after it, lowest first, with sign 1 for non-negative and 0 for negative.
 * Arithmetic and most conversions go through numbers::Number via ToNumber and FromNumber, which
 * carry the magnitude only, so signs reach just the decimal functions.
 */
#include "cryptolib/bigint.h"

#include <cstddef>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/natural_number.h"

namespace quillan {

namespace {

using numbers::Number;

constexpr int kDigitBits = 31;

void ToNumber(const BigInt& value, Number& out) {
  numbers::SetFromDigits31(out, value.magnitude.data() + 1, value.magnitude[0]);
}

BigInt FromNumber(const Number& value, bool positive) {
  BigInt out;
  // k is the bit length divided by 31, rounded up: 62 bits give 2 digits, 63 give 3; zero keeps
  // one digit.
  const std::size_t k = value.IsZero() ? 1 : (numbers::BitLength(value) + 30) / kDigitBits;
  out.magnitude.assign(k + 1, 0);
  out.magnitude[0] = static_cast<std::uint32_t>(k);
  numbers::ToDigits31(value, out.magnitude.data() + 1, k);
  // A zero result is always marked positive, so there is no negative zero.
  out.sign = (positive || out.IsZero()) ? 1 : 0;
  return out;
}

int HexValue(char c) {
  const int code = static_cast<unsigned char>(c);
  // Digits give code - 0x30 and letters code - 0x37, masked to 0..15, so 'A' and 'a' both give 10
  // and 'f' gives 15; any other character also maps to some value without an error.
  return code < ':' ? (code - 0x30) & 0x0F : (code - 0x37) & 0x0F;
}

}  // namespace

void BigInt::Wipe() {
  SecureFill(magnitude.data(), 0, magnitude.size() * sizeof(std::uint32_t));
  // After the digits are zeroed, the value is reset to zero: one digit, positive.
  magnitude.assign({1, 0});
  sign = 1;
}

std::string HexToBytes(std::string_view hex) {
  const std::size_t pad = hex.size() % 2;
  std::string out((hex.size() + pad) / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    // An odd length gets an implied leading zero nibble, and the i == 0 test keeps 2 * i - pad
    // from wrapping: "ABC" gives 0x0A, 0xBC.
    const int high = (i == 0 && pad == 1) ? 0 : HexValue(hex[2 * i - pad]);
    const int low = HexValue(hex[2 * i + 1 - pad]);
    out[i] = static_cast<char>((high << 4) | low);
  }
  return out;
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(bytes.size() * 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = kDigits[b >> 4];
    out[2 * i + 1] = kDigits[b & 0x0F];
  }
  return out;
}

BigInt BytesToBigInt(std::string_view bytes) {
  Number value;
  numbers::SetFromBytes(value, bytes);
  BigInt out = FromNumber(value, true);
  value.Wipe();
  return out;
}

std::string BigIntToBytes(const BigInt& value) {
  Number v;
  ToNumber(value, v);
  // Zero gives one zero byte, not an empty string.
  if (v.IsZero()) return std::string(1, '\0');
  std::string out = numbers::ToBytes(v);
  v.Wipe();
  return out;
}

BigInt BitsToBigInt(std::string_view bits) {
  while (bits.size() > 1 && bits.front() == '0') bits.remove_prefix(1);
  BigInt out;
  const std::size_t k = bits.empty() ? 1 : (bits.size() + kDigitBits - 1) / kDigitBits;
  out.magnitude.assign(k + 1, 0);
  out.magnitude[0] = static_cast<std::uint32_t>(k);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const std::size_t pos = bits.size() - 1 - i;  // bit position from the low end
    // For "101" the first character is bit 2 of digit 1, giving 5; 32 bits would need 2 digits.
    if (bits[i] == '1') out.magnitude[pos / kDigitBits + 1] |= 1u << (pos % kDigitBits);
  }
  return out;
}

std::string BigIntToBits(const BigInt& value) {
  const std::size_t k = value.magnitude[0];
  std::string out(k * kDigitBits, '0');
  for (std::size_t pos = 0; pos < out.size(); ++pos) {
    if ((value.magnitude[pos / kDigitBits + 1] >> (pos % kDigitBits)) & 1) {
      out[out.size() - 1 - pos] = '1';
    }
  }
  const std::size_t first = out.find('1');
  // All k * 31 bits are written, then leading zeros trimmed; zero gives "0", and the sign is not
  // shown.
  return first == std::string::npos ? "0" : out.substr(first);
}

BigInt DecimalToBigInt(std::string_view text) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  // Leading characters that are neither digits nor '-' are skipped while two or more remain, then
  // only the first run of digits is read: "x-12a" gives -12.
  while (text.size() >= 2 && !is_digit(text.front()) && text.front() != '-') {
    text.remove_prefix(1);
  }
  bool positive = true;
  if (!text.empty() && text.front() == '-') {
    positive = false;
    text.remove_prefix(1);
  }
  std::size_t length = 0;
  while (length < text.size() && is_digit(text[length])) ++length;
  Number value;
  numbers::SetFromDecimal(value, text.substr(0, length));
  return FromNumber(value, positive);
}

std::string BigIntToDecimal(const BigInt& value) {
  Number v;
  ToNumber(value, v);
  const std::string digits = numbers::ToDecimal(v);
  return value.sign == 0 && !v.IsZero() ? "-" + digits : digits;
}

Ordering BigIntCompare(const BigInt& a, const BigInt& b) {
  if (a.magnitude[0] != b.magnitude[0]) {
    return a.magnitude[0] < b.magnitude[0] ? Ordering::kLess : Ordering::kGreater;
  }
  // Magnitudes only, signs ignored; comparing digit counts first holds because counts are kept
  // minimal. The loop runs from the top digit down and stops after digit 1.
  for (std::size_t i = a.magnitude[0]; i >= 1; --i) {
    if (a.magnitude[i] != b.magnitude[i]) {
      return a.magnitude[i] < b.magnitude[i] ? Ordering::kLess : Ordering::kGreater;
    }
  }
  return Ordering::kEqual;
}

BigInt BigIntMod(const BigInt& a, const BigInt& n) {
  // A zero modulus gives a default BigInt with no division.
  if (n.IsZero()) return BigInt();
  Number va, vn, r;
  ToNumber(a, va);
  ToNumber(n, vn);
  numbers::Mod(r, va, vn);
  return FromNumber(r, true);
}

BigInt BigIntModPow(const BigInt& base, const BigInt& exponent, const BigInt& modulus) {
  if (modulus.IsZero()) return BigInt();
  Number n, b, e, result;
  ToNumber(modulus, n);
  ToNumber(base, b);
  // The base is reduced first, and a base that reduces to zero returns at once.
  numbers::Mod(b, b, n);
  if (b.IsZero()) return BigInt();
  ToNumber(exponent, e);
  numbers::ModPow(result, b, e, n);
  e.Wipe();
  return FromNumber(result, true);
}

}  // namespace quillan
