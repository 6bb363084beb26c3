/*
 * Implements Number's storage, its conversions to and from hex, decimal, bytes and 31-bit digits,
 * and its reduction and exponentiation. Builds with GMP route decimal conversion, division and
 * even-modulus powers to GMP; other builds use the natural helpers. ModPow sends odd moduli to the
 * fastest montgomery path after reducing the base. Reset hands out a zeroed buffer that the
 * setters fill, and the setters then Trim or Assign so that no high zero limbs are kept.
 */
#include "cryptolib/natural_number.h"

#if QUILLAN_HAVE_GMP
#include <gmp.h>
#endif

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/montgomery/pow_paths.h"
#include "cryptolib/natural/decimal.h"
#include "cryptolib/natural/division.h"
#include "cryptolib/natural/limbs.h"
#include "cryptolib/natural/ordinary_pow.h"

namespace quillan::numbers {

namespace {

#if QUILLAN_HAVE_GMP
// Makes the reinterpret casts in Gmp exact: GMP limbs must be 64 bits with no nail bits.
static_assert(sizeof(mp_limb_t) == sizeof(std::uint64_t) && GMP_NUMB_BITS == 64);

mp_limb_t* Gmp(std::uint64_t* limbs) { return reinterpret_cast<mp_limb_t*>(limbs); }
const mp_limb_t* Gmp(const std::uint64_t* limbs) {
  return reinterpret_cast<const mp_limb_t*>(limbs);
}
#endif

// Returns the index of the first character that is not '0', or the size when there is none,
// including for an empty text.
std::size_t FirstNonzero(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == '0') ++first;
  return first;
}

// out := the number whose decimal digit values (0-9) are values[0, count), the first nonzero.
void SetFromDecimalValues(Number& out, const std::uint8_t* values, std::size_t count) {
#if QUILLAN_HAVE_GMP
  // Every 64-bit limb holds at least 19 decimal digits.
  std::uint64_t* limbs = out.Reset(count / 19 + 2);
  // mpn_set_str reads digit values, not characters, and returns the number of limbs it used.
  // Example: 20 digits get 20 / 19 + 2 = 3 limbs.
  const mp_size_t used = mpn_set_str(Gmp(limbs), values, count, 10);
  out.Assign(limbs, static_cast<std::size_t>(used));
#else
  std::vector<std::uint64_t> limbs;
  natural::LimbsFromDecimal(values, count, limbs);
  out.Assign(limbs.data(), limbs.size());
#endif
}

}  // namespace

std::uint64_t* Number::Reset(std::size_t count) {
  Wipe();
  // The old buffer is already zeroed by Wipe, so a swap to a larger vector leaves nothing readable
  // behind.
  if (limbs_.capacity() < count) std::vector<std::uint64_t>(count).swap(limbs_);
  // Zero-filled, because the hex, byte and 31-bit setters OR their bits into these limbs.
  limbs_.assign(count, 0);
  return limbs_.data();
}

void Number::Trim() {
  limbs_.resize(natural::SignificantLimbs(limbs_.data(), limbs_.size()));
}

void Number::Assign(const std::uint64_t* limbs, std::size_t count) {
  count = natural::SignificantLimbs(limbs, count);
  // When the source is this number's own storage, Reset would wipe it before the copy, so the
  // existing limbs are only shortened.
  if (limbs == limbs_.data()) {
    limbs_.resize(count);
    return;
  }
  std::uint64_t* to = Reset(count);
  for (std::size_t i = 0; i < count; ++i) to[i] = limbs[i];
}

void Number::Wipe() {
  // Every limb the vector holds room for, not only the ones in use.
  limbs_.resize(limbs_.capacity());
  SecureFill(limbs_.data(), 0, limbs_.size() * sizeof(std::uint64_t));
  limbs_.clear();
}

std::size_t BitLength(const Number& value) {
  return natural::BitLength(value.limbs().data(), value.limbs().size());
}

int Compare(const Number& a, const Number& b) {
  return natural::CompareLimbs(a.limbs().data(), a.limbs().size(), b.limbs().data(),
                               b.limbs().size());
}

bool SetFromHex(Number& out, std::string_view hex) {
  // Branch-free per character, so that the loop vectorises: '0'-'9' give 0-9, 'A'-'F' and
  // 'a'-'f' give 10-15 by their low bits.
  unsigned bad = 0;
  for (const char c : hex) {
    const auto code = static_cast<unsigned char>(c);
    // Characters below '0' wrap around to large unsigned char values, so one test against 9
    // rejects both sides of the range.
    const auto decimal = static_cast<unsigned char>(code - '0');
    // OR-ing in 0x20 folds upper case onto lower case; 'C' becomes 'c', which gives 2 here and 12
    // after adding 10.
    const auto letter = static_cast<unsigned char>((code | 0x20) - 'a');
    bad |= static_cast<unsigned>(decimal > 9 && letter > 5);
  }
  if (bad != 0) return false;
  // Sixteen digits to a limb, from the last digit up; the digits may be a private exponent,
  // so they go straight into the number without a copy.
  hex.remove_prefix(FirstNonzero(hex));
  // Sixteen digits fill a limb, so 17 significant digits take 2 limbs. Empty or all-zero input
  // gives zero limbs, which is the number zero.
  std::uint64_t* limbs = out.Reset((hex.size() + 15) / 16);
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const auto code = static_cast<unsigned char>(hex[hex.size() - 1 - i]);
    const auto decimal = static_cast<unsigned char>(code - '0');
    const auto letter = static_cast<unsigned char>((code | 0x20) - 'a');
    const std::uint64_t value = decimal <= 9 ? decimal : letter + 10u;
    limbs[i / 16] |= value << (4 * (i % 16));
  }
  return true;
}

bool SetFromDecimal(Number& out, std::string_view digits) {
  std::vector<std::uint8_t> values(digits.size());
  unsigned bad = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The same wrap-around test as in SetFromHex. All digits are checked before any limb is built,
    // so an invalid text leaves out untouched.
    const auto value = static_cast<std::uint8_t>(static_cast<unsigned char>(digits[i]) - '0');
    bad |= static_cast<unsigned>(value > 9);
    values[i] = value;
  }
  if (bad != 0) return false;
  const std::size_t first = FirstNonzero(digits);
  // An empty or all-zero text means the number zero.
  if (first == digits.size()) {
    out.Reset(0);
  } else {
    SetFromDecimalValues(out, values.data() + first, digits.size() - first);
  }
  return true;
}

std::string ToEvenHex(const Number& value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (value.IsZero()) return "00";
  // Two hex digits for each byte keep the length even. Example: 0x1FF has 9 bits, so 2 bytes,
  // giving "01FF".
  const std::size_t bytes = (BitLength(value) + 7) / 8;
  std::string out(2 * bytes, '0');
  const std::uint64_t* limbs = value.limbs().data();
  for (std::size_t i = 0; i < out.size(); ++i) {
    // nibble counts from the least significant end, while the string is written most significant
    // first.
    const std::size_t nibble = out.size() - 1 - i;
    out[i] = kDigits[(limbs[nibble / 16] >> (4 * (nibble % 16))) & 0x0F];
  }
  return out;
}

std::string ToDecimal(const Number& value) {
  if (value.IsZero()) return "0";
#if QUILLAN_HAVE_GMP
  // mpn_get_str takes a copy with room for one more limb, which it overwrites, and writes
  // digit values, possibly after leading zeros; a limb has fewer than 20 decimal digits.
  const std::vector<std::uint64_t>& limbs = value.limbs();
  std::vector<std::uint64_t> copy(limbs.size() + 1);
  for (std::size_t i = 0; i < limbs.size(); ++i) copy[i] = limbs[i];
  // 20 characters per limb, plus one, is enough room for mpn_get_str.
  std::string out(20 * limbs.size() + 1, '\0');
  const std::size_t length =
      mpn_get_str(reinterpret_cast<unsigned char*>(out.data()), 10, Gmp(copy.data()),
                  static_cast<mp_size_t>(limbs.size()));
  out.resize(length);
  // mpn_get_str writes digit values, which are turned into characters here.
  for (char& c : out) c = static_cast<char>('0' + c);
  out.erase(0, FirstNonzero(out));
  return out;
#else
  return natural::DecimalFromLimbs(value.limbs().data(), value.limbs().size());
#endif
}

void SetFromBytes(Number& out, std::string_view bytes) {
  // The input is big-endian: its last byte goes into the lowest bits of limb 0.
  std::uint64_t* limbs = out.Reset((bytes.size() + 7) / 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[bytes.size() - 1 - i]));
    limbs[i / 8] |= byte << (8 * (i % 8));
  }
  // Leading zero bytes of the input become high zero limbs, and Trim removes them.
  out.Trim();
}

std::string ToBytes(const Number& value) {
  // The shortest big-endian form; zero gives an empty string.
  std::string out((BitLength(value) + 7) / 8, '\0');
  const std::uint64_t* limbs = value.limbs().data();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t byte = out.size() - 1 - i;
    out[i] = static_cast<char>(limbs[byte / 8] >> (8 * (byte % 8)));
  }
  return out;
}

void SetFromDigits31(Number& out, const std::uint32_t* digits, std::size_t count) {
  std::uint64_t* limbs = out.Reset((31 * count + 63) / 64);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t bit = 31 * i;
    const std::uint64_t digit = digits[i] & 0x7FFFFFFFu;
    // Digit i starts at bit 31 * i. Example: digit 2 starts at bit 62, so its low 2 bits go into
    // limb 0.
    limbs[bit / 64] |= digit << (bit % 64);
    // An offset above 33 means the 31 bits cross the limb boundary. In the example, digit >> 2
    // carries the remaining 29 bits into limb 1.
    if (bit % 64 > 33) limbs[bit / 64 + 1] |= digit >> (64 - bit % 64);
  }
  out.Trim();
}

void ToDigits31(const Number& value, std::uint32_t* digits, std::size_t count) {
  const std::vector<std::uint64_t>& limbs = value.limbs();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t bit = 31 * i;
    const std::size_t limb = bit / 64;
    std::uint64_t bits = limb < limbs.size() ? limbs[limb] >> (bit % 64) : 0;
    // Digits beyond the value's length come out as zero, so count may be larger than the value
    // needs.
    if (bit % 64 > 33 && limb + 1 < limbs.size()) bits |= limbs[limb + 1] << (64 - bit % 64);
    digits[i] = static_cast<std::uint32_t>(bits & 0x7FFFFFFFu);
  }
}

void Mod(Number& out, const Number& a, const Number& modulus) {
  const std::vector<std::uint64_t>& n = modulus.limbs();
  // A value already below the modulus is its own remainder, so no division is done.
  if (Compare(a, modulus) < 0) {
    out.Assign(a.limbs().data(), a.limbs().size());
    return;
  }
  Number remainder;
  std::uint64_t* r = remainder.Reset(n.size());
#if QUILLAN_HAVE_GMP
  const std::vector<std::uint64_t>& numerator = a.limbs();
  std::vector<mp_limb_t> quotient(numerator.size() - n.size() + 1);
  mpn_tdiv_qr(quotient.data(), Gmp(r), 0, Gmp(numerator.data()),
              static_cast<mp_size_t>(numerator.size()), Gmp(n.data()),
              static_cast<mp_size_t>(n.size()));
  // The quotient is derived from a, so it is zeroed before it is freed.
  SecureFill(quotient.data(), 0, quotient.size() * sizeof(mp_limb_t));
#else
  // A temporary Divider is used; its destructor wipes the shifted copies.
  natural::Divider(n.data(), n.size()).Remainder(a.limbs().data(), a.limbs().size(), r);
#endif
  remainder.Trim();
  out.Assign(remainder.limbs().data(), remainder.limbs().size());
}

void ModPow(Number& out, const Number& base, const Number& exponent, const Number& modulus) {
  // This is checked before anything else, so the result is 1 whatever the modulus is.
  if (exponent.IsZero()) {
    const std::uint64_t one = 1;
    out.Assign(&one, 1);
    return;
  }
  const std::vector<std::uint64_t>& n = modulus.limbs();
  const std::vector<std::uint64_t>& e = exponent.limbs();
  const std::size_t exponent_bits = BitLength(exponent);
  // Montgomery form needs an odd modulus, so even moduli take the ordinary route.
  if ((n[0] & 1) == 0) {
#if QUILLAN_HAVE_GMP
    // Read-only views of the limbs; only the result is GMP's own.
    mpz_t view_base, view_exponent, view_modulus, result;
    mpz_init(result);
    mpz_powm(result,
             mpz_roinit_n(view_base, Gmp(base.limbs().data()),
                          static_cast<mp_size_t>(base.limbs().size())),
             mpz_roinit_n(view_exponent, Gmp(e.data()), static_cast<mp_size_t>(e.size())),
             mpz_roinit_n(view_modulus, Gmp(n.data()), static_cast<mp_size_t>(n.size())));
    // result is GMP's own allocation. It is copied out, and its whole allocation is zeroed before
    // mpz_clear.
    out.Assign(reinterpret_cast<const std::uint64_t*>(mpz_limbs_read(result)),
               mpz_size(result));
    SecureFill(result->_mp_d, 0, static_cast<std::size_t>(result->_mp_alloc) * sizeof(mp_limb_t));
    mpz_clear(result);
#else
    natural::OrdinaryPow(out.Reset(n.size()), base.limbs().data(), base.limbs().size(), e.data(),
                         exponent_bits, n.data(), n.size());
    out.Trim();
#endif
    return;
  }
  // The paths below take a base already reduced; base and modulus are public.
  if (Compare(base, modulus) >= 0) {
    Number reduced;
    Mod(reduced, base, modulus);
    ModPow(out, reduced, exponent, modulus);
    return;
  }
  // A zero base with a nonzero exponent gives zero without running any kernel.
  if (base.IsZero()) {
    out.Reset(0);
    return;
  }
  const std::size_t modulus_bits = BitLength(modulus);
  // out is reset to n zeroed limbs for the kernel, and Trim then drops any high zero limbs of the
  // result.
  montgomery::PowOnPath(montgomery::FastestPowPath(modulus_bits), out.Reset(n.size()),
                        base.limbs().data(), base.limbs().size(), e.data(), exponent_bits,
                        n.data(), n.size());
  out.Trim();
}

}  // namespace quillan::numbers
