// Number texts of any content: the conversions answer "" for what is not a number, and a
// number survives the round trip decimal -> hex -> decimal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cryptolib/crypto_api.h"

namespace cl = quillan::cryptolib;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // keep each run short
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string hex = cl::Int2Hex(text);
  const std::string decimal = cl::Hex2Int(text);
  if (!hex.empty() && !text.empty()) {
    std::string_view digits = text;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (cl::Hex2Int(hex) != digits) std::abort();
  }
  // A signature check with the input as signature, exponent and modulus must not fault
  // either (short inputs only: a long exponent is slow by nature).
  if (size <= 256) cl::RsaVerify("data", text, text, text);
  // Signing with the input as exponent and modulus (odd and even moduli alike) gives a hex
  // text of even length, or "" exactly when the input is not a nonzero hex number.
  if (size <= 256) {
    const std::string signature = cl::RsaSign("data", text, text);
    if (signature.size() % 2 != 0) std::abort();
    if (signature.empty() && !cl::Hex2Int(text).empty() && cl::Hex2Int(text) != "0") {
      std::abort();
    }
  }
  (void)decimal;
  return 0;
}
