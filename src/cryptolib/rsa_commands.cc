// rsaen and rsade: textbook RSA over the MD5 digest of the data, keys as hex texts.
#include <cstdint>
#include <string>

#include "algorithms/md5.h"
#include "cryptolib/bigint.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/hex_text.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan::cryptolib {

namespace {

// The 16 MD5 digest bytes of data as a number.
BigInt DigestNumber(std::string_view data) {
  Md5 md5;
  std::uint8_t digest[16];
  md5.Init();
  md5.UpdateText(data);
  md5.Final(digest);
  return BytesToBigInt(
      std::string_view(reinterpret_cast<const char*>(digest), sizeof(digest)));
}

BigInt HexNumber(std::string_view hex) { return BytesToBigInt(HexToBytes(hex)); }

}  // namespace

std::string RsaSign(std::string_view data, std::string_view private_exponent_hex,
                    std::string_view modulus_hex) noexcept {
  if (data.empty()) return "";
  if (!IsHexText(private_exponent_hex) || !IsHexText(modulus_hex)) return "";
  try {
    const BigInt n = HexNumber(modulus_hex);
    // Reducing modulo zero has no answer; refuse rather than divide by zero.
    if (n.IsZero()) return "";
    std::string d_bytes = HexToBytes(private_exponent_hex);
    BigInt d = BytesToBigInt(d_bytes);
    SecureFill(d_bytes.data(), 0, d_bytes.size());
    const BigInt signature = BigIntModPow(DigestNumber(data), d, n);
    d.Wipe();
    return BytesToHex(BigIntToBytes(signature));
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
    const BigInt n = HexNumber(modulus_hex);
    if (n.IsZero()) return false;
    const BigInt recovered =
        BigIntModPow(HexNumber(signature_hex), HexNumber(public_exponent_hex), n);
    return BigIntCompare(recovered, BigIntMod(DigestNumber(data), n)) == Ordering::kEqual;
  } catch (...) {
    return false;
  }
}

}  // namespace quillan::cryptolib
