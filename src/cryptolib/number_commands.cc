// rol, ror, int2hex and hex2int.
#include <cstdint>
#include <string>

#include "cryptolib/bigint.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/hex_text.h"

namespace quillan::cryptolib {

std::int32_t Rol(std::int32_t value, std::int32_t count) noexcept {
  const auto v = static_cast<std::uint32_t>(value);
  const unsigned s = static_cast<std::uint32_t>(count) & 31;
  return static_cast<std::int32_t>(s == 0 ? v : (v << s) | (v >> (32 - s)));
}

std::int32_t Ror(std::int32_t value, std::int32_t count) noexcept {
  const auto v = static_cast<std::uint32_t>(value);
  const unsigned s = static_cast<std::uint32_t>(count) & 31;
  return static_cast<std::int32_t>(s == 0 ? v : (v >> s) | (v << (32 - s)));
}

std::string Int2Hex(std::string_view decimal) noexcept {
  if (decimal.empty()) return "";
  for (const char c : decimal) {
    if (c < '0' || c > '9') return "";
  }
  try {
    return BytesToHex(BigIntToBytes(DecimalToBigInt(decimal)));
  } catch (...) {
    return "";
  }
}

std::string Hex2Int(std::string_view hex) noexcept {
  if (!IsHexText(hex)) return "";
  try {
    return BigIntToDecimal(BytesToBigInt(HexToBytes(hex)));
  } catch (...) {
    return "";
  }
}

}  // namespace quillan::cryptolib
