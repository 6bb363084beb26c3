#include "cryptolib/gmp_number.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/montgomery/pow_paths.h"

namespace quillan::gmp {

namespace {

// Loads digit values (0..base-1, from the first nonzero digit on) into out.
void SetFromValues(Number& out, const std::string& values, std::size_t first, int base,
                   std::size_t digits_per_limb_floor) {
  if (first == values.size()) {
    mpz_set_ui(out.get(), 0);
    return;
  }
  const std::size_t count = values.size() - first;
  const std::size_t limbs = count / digits_per_limb_floor + 2;
  mp_limb_t* rp = mpz_limbs_write(out.get(), static_cast<mp_size_t>(limbs));
  const mp_size_t used = mpn_set_str(
      rp, reinterpret_cast<const unsigned char*>(values.data()) + first, count, base);
  mpz_limbs_finish(out.get(), used);
}

std::size_t FirstNonzero(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == '0') ++first;
  return first;
}

}  // namespace

void Number::Wipe() {
  SecureFill(value_->_mp_d, 0, static_cast<std::size_t>(value_->_mp_alloc) * sizeof(mp_limb_t));
  value_->_mp_size = 0;
}

bool SetFromHex(Number& out, std::string_view hex) {
  // Branch-free per character, so that the loop vectorises: '0'-'9' give 0-9, 'A'-'F' and
  // 'a'-'f' give 10-15 by their low bits.
  std::string values(hex.size(), '\0');
  unsigned bad = 0;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const auto c = static_cast<unsigned char>(hex[i]);
    const auto decimal = static_cast<unsigned char>(c - '0');
    const auto letter = static_cast<unsigned char>((c | 0x20) - 'a');
    const bool is_decimal = decimal <= 9;
    bad |= static_cast<unsigned>(!is_decimal && letter > 5);
    values[i] = static_cast<char>(is_decimal ? decimal : letter + 10);
  }
  // 16 hex digits fill a limb exactly.
  if (bad == 0) SetFromValues(out, values, FirstNonzero(hex), 16, 16);
  SecureFill(values.data(), 0, values.size());
  return bad == 0;
}

bool SetFromDecimal(Number& out, std::string_view digits) {
  std::string values(digits.size(), '\0');
  unsigned bad = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto value = static_cast<unsigned char>(static_cast<unsigned char>(digits[i]) - '0');
    bad |= static_cast<unsigned>(value > 9);
    values[i] = static_cast<char>(value);
  }
  // Every 64-bit limb holds at least 19 decimal digits.
  if (bad == 0) SetFromValues(out, values, FirstNonzero(digits), 10, 19);
  return bad == 0;
}

std::string ToEvenHex(const Number& value) {
  if (value.IsZero()) return "00";
  // Exact for a power-of-two base. An odd count is written after a leading "0"; the
  // terminating zero that mpz_get_str writes goes in the spare character at the end.
  const std::size_t digits = mpz_sizeinbase(value.get(), 16);
  const std::size_t lead = digits % 2;
  std::string out(digits + lead + 1, '0');
  mpz_get_str(out.data() + lead, -16, value.get());
  out.pop_back();
  return out;
}

std::string ToDecimal(const Number& value) {
  // mpz_sizeinbase may count one digit too many for base 10.
  std::string out(mpz_sizeinbase(value.get(), 10) + 2, '\0');
  mpz_get_str(out.data(), 10, value.get());
  const std::size_t length = std::strlen(out.c_str());
  out.resize(length);
  if (out.front() == '-') out.erase(0, 1);
  return out;
}

void ModPow(Number& out, const Number& base, const Number& exponent, const Number& modulus) {
  if (exponent.IsZero()) {
    mpz_set_ui(out.get(), 1);
    return;
  }
  if (mpz_even_p(modulus.get())) {
    mpz_powm(out.get(), base.get(), exponent.get(), modulus.get());
    return;
  }
  // The paths below take a base already reduced; base and modulus are public.
  if (base.IsZero()) {
    mpz_set_ui(out.get(), 0);
    return;
  }
  if (mpz_cmp(base.get(), modulus.get()) >= 0) {
    Number reduced;
    mpz_mod(reduced.get(), base.get(), modulus.get());
    ModPow(out, reduced, exponent, modulus);
    return;
  }
  static_assert(sizeof(mp_limb_t) == sizeof(std::uint64_t) && GMP_NUMB_BITS == 64);
  const std::size_t n = mpz_size(modulus.get());
  const std::size_t modulus_bits = mpz_sizeinbase(modulus.get(), 2);
  const std::size_t exponent_bits = mpz_sizeinbase(exponent.get(), 2);
  mp_limb_t* rp = mpz_limbs_write(out.get(), static_cast<mp_size_t>(n));
  montgomery::PowOnPath(
      montgomery::FastestPowPath(modulus_bits), reinterpret_cast<std::uint64_t*>(rp),
      reinterpret_cast<const std::uint64_t*>(mpz_limbs_read(base.get())), mpz_size(base.get()),
      reinterpret_cast<const std::uint64_t*>(mpz_limbs_read(exponent.get())), exponent_bits,
      reinterpret_cast<const std::uint64_t*>(mpz_limbs_read(modulus.get())), n);
  mpz_limbs_finish(out.get(), static_cast<mp_size_t>(n));
}

}  // namespace quillan::gmp
