// Conversions between argument values, numbers and texts shared by the core commands:
// reading any basic value as a number, the text form of a value, and reading numbers from
// GBK texts with full-width characters.
#ifndef QUILLAN_RUNTIME_VALUE_CONVERSION_H_
#define QUILLAN_RUNTIME_VALUE_CONVERSION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/arg_record.h"

namespace quillan::runtime {

// A numeric, boolean or date-time argument as a double (a byte counts as unsigned);
// anything else 0.0.
double NumberOf(const ArgRecord& arg);
// The same as a 32-bit integer; floating-point values are truncated toward zero (values
// that do not fit give the low 32 bits of their 64-bit truncation, or 0 past that).
std::int32_t IntegerOf(const ArgRecord& arg);
// Truncation toward zero to 64 bits; 0 for NaN and values beyond the 64-bit range.
std::int64_t TruncateToInt64(double x);

// Replaces full-width GBK characters (the full-width space and the full-width forms of
// printable ASCII) by their single-byte forms; other double-byte characters stay whole.
std::string HalfWidth(std::string_view gbk);
// Reads a decimal number at the start of `text` after leading white space, stopping at the
// first byte that cannot continue it; 0.0 when there is none.
double ParseDecimal(std::string_view text);
// Reads a decimal integer the same way (sign and digits only).
std::int64_t ParseInteger(std::string_view text);

// The text form of a value (GBK): a text as it is; integers in decimal; a byte unsigned;
// float and double in their shortest exact decimal form; a boolean "真" or "假"; a date-time
// "YYYY年MM月DD日HH时MM分SS秒"; a byte set or an array of a numeric type its bytes up to the
// first zero byte; anything else "".
std::string TextForm(const ArgRecord& arg);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_VALUE_CONVERSION_H_
