// rol, ror, int2hex and hex2int.
#include <cstdint>
#include <string>

#include "cryptolib/crypto_api.h"
#include "cryptolib/natural_number.h"

namespace quillan::cryptolib {

std::int32_t Rol(std::int32_t value, std::int32_t count) noexcept {
  const auto v = static_cast<std::uint32_t>(value);
  // Only the low five bits of count are used, so 33 rotates by 1 and -1 rotates by 31; a rotation
  // by 0 is kept apart because shifting a 32-bit value by 32 is undefined.
  const unsigned s = static_cast<std::uint32_t>(count) & 31;
  return static_cast<std::int32_t>(s == 0 ? v : (v << s) | (v >> (32 - s)));
}

std::int32_t Ror(std::int32_t value, std::int32_t count) noexcept {
  const auto v = static_cast<std::uint32_t>(value);
  const unsigned s = static_cast<std::uint32_t>(count) & 31;
  return static_cast<std::int32_t>(s == 0 ? v : (v >> s) | (v << (32 - s)));
}

// A sign, a non-digit or any exception, an allocation failure say, gives the empty text; "255"
// gives "FF" and "15" gives "0F".
std::string Int2Hex(std::string_view decimal) noexcept {
  if (decimal.empty()) return "";
  try {
    // Only the digits 0-9: no sign, space or decimal point.
    numbers::Number value;
    if (!numbers::SetFromDecimal(value, decimal)) return "";
    return numbers::ToEvenHex(value);
  } catch (...) {
    return "";
  }
}

// Hex letters of either case are accepted, so "ff" and "00FF" both give "255".
std::string Hex2Int(std::string_view hex) noexcept {
  if (hex.empty()) return "";
  try {
    numbers::Number value;
    if (!numbers::SetFromHex(value, hex)) return "";
    return numbers::ToDecimal(value);
  } catch (...) {
    return "";
  }
}

}  // namespace quillan::cryptolib
