#include "cryptolib/gmp_number.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan::gmp {

namespace {

// The digits of text as values 0..base-1 (what mpn_set_str reads), from the first nonzero
// digit; the buffer is wiped afterwards because the digits may be a private exponent.
void SetFromDigits(Number& out, std::string_view text, int base, int bits_per_limb_floor) {
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  if (text.empty()) {
    mpz_set_ui(out.get(), 0);
    return;
  }
  std::string values(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // '0'-'9' give 0-9; 'A'-'F' and 'a'-'f' give 10-15 by their low bits.
    values[i] = static_cast<char>(c <= '9' ? c - '0' : (c & 0x07) + 9);
  }
  const std::size_t limbs = text.size() / static_cast<std::size_t>(bits_per_limb_floor) + 2;
  mp_limb_t* rp = mpz_limbs_write(out.get(), static_cast<mp_size_t>(limbs));
  const mp_size_t used = mpn_set_str(rp, reinterpret_cast<const unsigned char*>(values.data()),
                                     values.size(), base);
  mpz_limbs_finish(out.get(), used);
  SecureFill(values.data(), 0, values.size());
}

}  // namespace

void Number::Wipe() {
  SecureFill(value_->_mp_d, 0, static_cast<std::size_t>(value_->_mp_alloc) * sizeof(mp_limb_t));
  value_->_mp_size = 0;
}

void SetFromHex(Number& out, std::string_view hex) {
  // 16 hex digits fill a limb exactly.
  SetFromDigits(out, hex, 16, 16);
}

void SetFromDecimal(Number& out, std::string_view digits) {
  // Every 64-bit limb holds at least 19 decimal digits.
  SetFromDigits(out, digits, 10, 19);
}

std::string ToEvenHex(const Number& value) {
  if (value.IsZero()) return "00";
  // Exact for a power-of-two base; one spare character in front for the even-length "0" and
  // one behind for the terminating zero that mpz_get_str writes.
  const std::size_t digits = mpz_sizeinbase(value.get(), 16);
  std::string out(digits + 2, '0');
  mpz_get_str(out.data() + 1, -16, value.get());
  out.pop_back();
  if (digits % 2 == 0) out.erase(0, 1);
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
  const mp_size_t n = static_cast<mp_size_t>(mpz_size(modulus.get()));
  const mp_size_t base_size = static_cast<mp_size_t>(mpz_size(base.get()));
  const mp_bitcnt_t exponent_bits = mpz_sizeinbase(exponent.get(), 2);
  std::vector<mp_limb_t> scratch(
      static_cast<std::size_t>(mpn_sec_powm_itch(base_size, exponent_bits, n)));
  mp_limb_t* rp = mpz_limbs_write(out.get(), n);
  mpn_sec_powm(rp, mpz_limbs_read(base.get()), base_size, mpz_limbs_read(exponent.get()),
               exponent_bits, mpz_limbs_read(modulus.get()), n, scratch.data());
  mpz_limbs_finish(out.get(), n);
  SecureFill(scratch.data(), 0, scratch.size() * sizeof(mp_limb_t));
}

}  // namespace quillan::gmp
