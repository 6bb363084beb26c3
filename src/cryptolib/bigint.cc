#include "cryptolib/bigint.h"

#include <cstddef>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/gmp_number.h"

namespace quillan {

namespace {

using gmp::Number;

constexpr int kDigitBits = 31;
// mpz_import/mpz_export read and write the digits as 32-bit words whose top bit is a nail.
constexpr std::size_t kNailBits = 32 - kDigitBits;

void ToNumber(const BigInt& value, Number& out) {
  mpz_import(out.get(), value.magnitude[0], -1, sizeof(std::uint32_t), 0, kNailBits,
             value.magnitude.data() + 1);
}

BigInt FromNumber(const Number& value, bool positive) {
  BigInt out;
  const std::size_t k = value.IsZero() ? 1 : (mpz_sizeinbase(value.get(), 2) + 30) / kDigitBits;
  out.magnitude.assign(k + 1, 0);
  out.magnitude[0] = static_cast<std::uint32_t>(k);
  if (!value.IsZero()) {
    mpz_export(out.magnitude.data() + 1, nullptr, -1, sizeof(std::uint32_t), 0, kNailBits,
               value.get());
  }
  out.sign = (positive || out.IsZero()) ? 1 : 0;
  return out;
}

int HexValue(char c) {
  const int code = static_cast<unsigned char>(c);
  return code < ':' ? (code - 0x30) & 0x0F : (code - 0x37) & 0x0F;
}

}  // namespace

void BigInt::Wipe() {
  SecureFill(magnitude.data(), 0, magnitude.size() * sizeof(std::uint32_t));
  magnitude.assign({1, 0});
  sign = 1;
}

std::string HexToBytes(std::string_view hex) {
  const std::size_t pad = hex.size() % 2;
  std::string out((hex.size() + pad) / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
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
  mpz_import(value.get(), bytes.size(), 1, 1, 0, 0, bytes.data());
  BigInt out = FromNumber(value, true);
  value.Wipe();
  return out;
}

std::string BigIntToBytes(const BigInt& value) {
  Number v;
  ToNumber(value, v);
  if (v.IsZero()) return std::string(1, '\0');
  std::string out((mpz_sizeinbase(v.get(), 2) + 7) / 8, '\0');
  mpz_export(out.data(), nullptr, 1, 1, 0, 0, v.get());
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
  return first == std::string::npos ? "0" : out.substr(first);
}

BigInt DecimalToBigInt(std::string_view text) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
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
  gmp::SetFromDecimal(value, text.substr(0, length));
  return FromNumber(value, positive);
}

std::string BigIntToDecimal(const BigInt& value) {
  Number v;
  ToNumber(value, v);
  const std::string digits = gmp::ToDecimal(v);
  return value.sign == 0 && !v.IsZero() ? "-" + digits : digits;
}

Ordering BigIntCompare(const BigInt& a, const BigInt& b) {
  if (a.magnitude[0] != b.magnitude[0]) {
    return a.magnitude[0] < b.magnitude[0] ? Ordering::kLess : Ordering::kGreater;
  }
  for (std::size_t i = a.magnitude[0]; i >= 1; --i) {
    if (a.magnitude[i] != b.magnitude[i]) {
      return a.magnitude[i] < b.magnitude[i] ? Ordering::kLess : Ordering::kGreater;
    }
  }
  return Ordering::kEqual;
}

BigInt BigIntMod(const BigInt& a, const BigInt& n) {
  if (n.IsZero()) return BigInt();
  Number va, vn, r;
  ToNumber(a, va);
  ToNumber(n, vn);
  mpz_mod(r.get(), va.get(), vn.get());
  return FromNumber(r, true);
}

BigInt BigIntModPow(const BigInt& base, const BigInt& exponent, const BigInt& modulus) {
  if (modulus.IsZero()) return BigInt();
  Number n, b, e, result;
  ToNumber(modulus, n);
  ToNumber(base, b);
  mpz_mod(b.get(), b.get(), n.get());
  if (b.IsZero()) return BigInt();
  ToNumber(exponent, e);
  gmp::ModPow(result, b, e, n);
  e.Wipe();
  return FromNumber(result, true);
}

}  // namespace quillan
