// rsaen and rsade: textbook RSA over the MD5 digest of the data, keys as hex texts.
#include <cstdint>
#include <string>

#include "algorithms/md5.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/natural_number.h"
#include "cryptolib/hex_text.h"

namespace quillan::cryptolib {

namespace {

using numbers::Number;

// The 16 MD5 digest bytes of data as a number, reduced modulo n.
void ReducedDigest(std::string_view data, const Number& n, Number& out) {
  Md5 md5;
  std::uint8_t digest[16];
  md5.Init();
  md5.UpdateText(data);
  md5.Final(digest);
  numbers::SetFromBytes(out, std::string_view(reinterpret_cast<const char*>(digest), sizeof(digest)));
  numbers::Mod(out, out, n);
}

}  // namespace

std::string RsaSign(std::string_view data, std::string_view private_exponent_hex,
                    std::string_view modulus_hex) noexcept {
  if (data.empty()) return "";
  if (!IsHexText(private_exponent_hex) || !IsHexText(modulus_hex)) return "";
  try {
    Number n;
    numbers::SetFromHex(n, modulus_hex);
    // Reducing modulo zero has no answer; refuse rather than divide by zero.
    if (n.IsZero()) return "";
    Number m, signature;
    ReducedDigest(data, n, m);
    // A digest that is a multiple of the modulus signs as zero, whatever the exponent.
    if (!m.IsZero()) {
      Number d;
      numbers::SetFromHex(d, private_exponent_hex);
      numbers::ModPow(signature, m, d, n);
      d.Wipe();
    }
    return numbers::ToEvenHex(signature);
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
    numbers::SetFromHex(n, modulus_hex);
    if (n.IsZero()) return false;
    Number s, e, recovered, m;
    numbers::SetFromHex(s, signature_hex);
    numbers::Mod(s, s, n);
    if (!s.IsZero()) {
      numbers::SetFromHex(e, public_exponent_hex);
      numbers::ModPow(recovered, s, e, n);
    }
    ReducedDigest(data, n, m);
    return numbers::Compare(recovered, m) == 0;
  } catch (...) {
    return false;
  }
}

}  // namespace quillan::cryptolib
