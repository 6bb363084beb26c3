#include "cryptolib/bigint.h"

#include <cstddef>

#include "cryptolib/limbs.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

using limbs::Limbs;

constexpr int kDigitBits = 31;
constexpr std::uint32_t kDigitMask = 0x7FFFFFFF;
// The largest power of ten below 2^64, and its exponent.
constexpr std::uint64_t kDecimalChunk = 10'000'000'000'000'000'000ull;
constexpr std::size_t kDecimalChunkDigits = 19;

Limbs ToLimbs(const BigInt& value) {
  const std::size_t k = value.magnitude[0];
  Limbs out((k * kDigitBits + 63) / 64 + 1, 0);
  for (std::size_t i = 0; i < k; ++i) {
    const std::uint64_t digit = value.magnitude[i + 1];
    const std::size_t pos = i * kDigitBits;
    const std::size_t word = pos / 64;
    const std::size_t offset = pos % 64;
    out[word] |= digit << offset;
    if (offset + kDigitBits > 64) out[word + 1] |= digit >> (64 - offset);
  }
  limbs::Normalize(out);
  return out;
}

BigInt FromLimbs(const Limbs& value, bool positive) {
  BigInt out;
  const std::size_t bits = value.empty() ? 0 : 64 * value.size();
  const std::size_t k = bits == 0 ? 1 : (bits + kDigitBits - 1) / kDigitBits;
  out.magnitude.assign(k + 1, 0);
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t pos = i * kDigitBits;
    const std::size_t word = pos / 64;
    const std::size_t offset = pos % 64;
    if (word >= value.size()) break;
    std::uint64_t digit = value[word] >> offset;
    if (offset + kDigitBits > 64 && word + 1 < value.size()) {
      digit |= value[word + 1] << (64 - offset);
    }
    out.magnitude[i + 1] = static_cast<std::uint32_t>(digit) & kDigitMask;
  }
  while (out.magnitude.size() > 2 && out.magnitude.back() == 0) out.magnitude.pop_back();
  out.magnitude[0] = static_cast<std::uint32_t>(out.magnitude.size() - 1);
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
  Limbs value((bytes.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t from_end = bytes.size() - 1 - i;
    value[from_end / 8] |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i]))
                           << (8 * (from_end % 8));
  }
  limbs::Normalize(value);
  BigInt out = FromLimbs(value, true);
  limbs::Wipe(value);
  return out;
}

std::string BigIntToBytes(const BigInt& value) {
  Limbs v = ToLimbs(value);
  std::size_t n = 0;
  if (!v.empty()) {
    n = 8 * (v.size() - 1);
    for (std::uint64_t top = v.back(); top != 0; top >>= 8) ++n;
  }
  if (n == 0) return std::string(1, '\0');
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from_end = n - 1 - i;
    out[i] = static_cast<char>(v[from_end / 8] >> (8 * (from_end % 8)));
  }
  limbs::Wipe(v);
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
  text = text.substr(0, length);

  Limbs value;
  std::size_t i = 0;
  std::size_t chunk = text.size() % kDecimalChunkDigits;
  if (chunk == 0) chunk = kDecimalChunkDigits;
  while (i < text.size()) {
    std::uint64_t part = 0;
    std::uint64_t scale = 1;
    for (std::size_t j = 0; j < chunk; ++j) {
      part = part * 10 + static_cast<std::uint64_t>(text[i + j] - '0');
      scale *= 10;
    }
    limbs::MulAddSmall(value, scale, part);
    i += chunk;
    chunk = kDecimalChunkDigits;
  }
  return FromLimbs(value, positive);
}

std::string BigIntToDecimal(const BigInt& value) {
  Limbs v = ToLimbs(value);
  // Groups of 19 digits, least significant first, then written out from the top.
  std::vector<std::uint64_t> groups;
  while (!v.empty()) groups.push_back(limbs::DivSmall(v, kDecimalChunk));
  if (groups.empty()) return "0";
  std::string out = value.sign == 0 ? "-" : "";
  out += std::to_string(groups.back());
  for (std::size_t i = groups.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(groups[i]);
    out.append(kDecimalChunkDigits - part.size(), '0');
    out += part;
  }
  return out;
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
  return FromLimbs(limbs::Mod(ToLimbs(a), ToLimbs(n)), true);
}

BigInt BigIntModPow(const BigInt& base, const BigInt& exponent, const BigInt& modulus) {
  if (modulus.IsZero()) return BigInt();
  const Limbs n = ToLimbs(modulus);
  const Limbs b = limbs::Mod(ToLimbs(base), n);
  if (b.empty()) return BigInt();
  Limbs e = ToLimbs(exponent);
  BigInt out = FromLimbs(limbs::ModPow(b, e, n), true);
  limbs::Wipe(e);
  return out;
}

}  // namespace quillan
