// rsaen and rsade: textbook RSA over the MD5 digest of the data, keys as hex texts.
#include <cstdint>
#include <string>

#include "algorithms/md5.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/gmp_number.h"
#include "cryptolib/hex_text.h"

namespace quillan::cryptolib {

namespace {

using gmp::Number;

// The 16 MD5 digest bytes of data as a number, reduced modulo n.
void ReducedDigest(std::string_view data, const Number& n, Number& out) {
  Md5 md5;
  std::uint8_t digest[16];
  md5.Init();
  md5.UpdateText(data);
  md5.Final(digest);
  mpz_import(out.get(), sizeof(digest), 1, 1, 0, 0, digest);
  mpz_mod(out.get(), out.get(), n.get());
}

}  // namespace

std::string RsaSign(std::string_view data, std::string_view private_exponent_hex,
                    std::string_view modulus_hex) noexcept {
  if (data.empty()) return "";
  if (!IsHexText(private_exponent_hex) || !IsHexText(modulus_hex)) return "";
  try {
    Number n;
    gmp::SetFromHex(n, modulus_hex);
    // Reducing modulo zero has no answer; refuse rather than divide by zero.
    if (n.IsZero()) return "";
    Number m, signature;
    ReducedDigest(data, n, m);
    // A digest that is a multiple of the modulus signs as zero, whatever the exponent.
    if (!m.IsZero()) {
      Number d;
      gmp::SetFromHex(d, private_exponent_hex);
      gmp::ModPow(signature, m, d, n);
      d.Wipe();
    }
    return gmp::ToEvenHex(signature);
  } catch (...) {
    return "";
  }
}

bool RsaVerify(std::string_view data, std::string_view signature_hex,
               std::string_view public_exponent_hex, std::string_view modulus_hex) noexcept {
  if (data.empty()) return false;
  if (!IsHexText(signature_hex) || !IsHexText(public_exponent_hex) || !IsHexText(modulus_hex)) {
    return false;
  }
  try {
    Number n;
    gmp::SetFromHex(n, modulus_hex);
    if (n.IsZero()) return false;
    Number s, e, recovered, m;
    gmp::SetFromHex(s, signature_hex);
    mpz_mod(s.get(), s.get(), n.get());
    if (!s.IsZero()) {
      gmp::SetFromHex(e, public_exponent_hex);
      gmp::ModPow(recovered, s, e, n);
    }
    ReducedDigest(data, n, m);
    return mpz_cmp(recovered.get(), m.get()) == 0;
  } catch (...) {
    return false;
  }
}

}  // namespace quillan::cryptolib
