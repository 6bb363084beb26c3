// Texts of the runtime are GBK bytes, written as escapes with the text in a comment above.
#include "runtime/value_conversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/values.h"

namespace quillan::runtime {

namespace {

// "真"
constexpr char kTrue[] = "\xD5\xE6";
// "假"
constexpr char kFalse[] = "\xBC\xD9";

// White space is the ASCII space and the bytes 0x09 to 0x0D.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The single-byte form of a GBK double-byte character, or 0 when it has none.
char HalfWidthOf(std::uint8_t lead, std::uint8_t trail) {
  // Row 0xA1 supplies the space, '~' and '$'; row 0xA3 holds other signs in the places of the last
  // two.
  if (lead == 0xA1 && trail == 0xA1) return ' ';
  if (lead == 0xA1 && trail == 0xAB) return '~';
  if (lead == 0xA1 && trail == 0xE7) return '$';
  // Row 0xA3 holds the full-width forms of 0x21..0x7E, but for the yuan sign and the
  // overline in the places of '$' and '~'.
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE && trail != 0xA4 && trail != 0xFE) {
    // The trail byte less 0x80 is the ASCII byte: 0xA3 0xC1 gives 0xC1 - 0x80 = 0x41, 'A'.
    return static_cast<char>(trail - 0x80);
  }
  return 0;
}

// Days since 1970-01-01 to a civil date.
void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
  // Shifts the epoch to 0000-03-01, 719468 days earlier, and splits days into 400-year eras of
  // 146097 days, flooring for negative counts; years start in March. For z = 0: era 4, doe 135080,
  // yoe 369, doy 306, mp 10, so 1970-01-01.
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  auto doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2 ? 1 : 0);
}

// A date-time is a day count from 1899-12-30 with the time of day as its fraction.
std::string DateTimeText(double value) {
  // Values not finite or beyond 3e6 days either side give an empty text.
  if (!std::isfinite(value) || std::fabs(value) > 3e6) return std::string();
  auto seconds = static_cast<std::int64_t>(std::llround(value * 86400.0));
  // Days are floored, so in_day is always 0 to 86399: -0.25 gives -21600 seconds, day -1 and
  // in_day 64800, so 1899-12-29 18:00:00.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  std::int64_t in_day = seconds - days * 86400;
  std::int64_t year;
  unsigned month, day;
  // 25569 is the day count from 1899-12-30 to 1970-01-01: 25569.5 gives 1970-01-01 12:00:00.
  CivilFromDays(days - 25569, &year, &month, &day);
  char buffer[64];
  // "%04lld年%02u月%02u日%02lld时%02lld分%02lld秒"
  std::snprintf(buffer, sizeof(buffer),
                "%04lld\xC4\xEA%02u\xD4\xC2%02u\xC8\xD5%02lld\xCA\xB1%02lld\xB7\xD6%02lld\xC3\xEB",
                static_cast<long long>(year), month, day, static_cast<long long>(in_day / 3600),
                static_cast<long long>(in_day / 60 % 60), static_cast<long long>(in_day % 60));
  return buffer;
}

template <typename T>
std::string ShortestText(T value) {
  char buffer[64];
  // to_chars without a format writes the shortest text that reads back to the same value; failure
  // gives an empty text.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string UpToZero(const std::uint8_t* data, std::size_t n) {
  // An empty view may carry a null pointer, so it returns before memchr is called.
  if (n == 0) return std::string();
  const void* zero = std::memchr(data, 0, n);
  std::size_t length = zero == nullptr ? n : static_cast<const std::uint8_t*>(zero) - data;
  return std::string(reinterpret_cast<const char*>(data), length);
}

}  // namespace

std::int64_t TruncateToInt64(double x) {
  // The negated comparison is also true for NaN, which fails every comparison, so NaN gives 0 as
  // well; the bound is 2^63.
  if (!(std::fabs(x) < 9.2233720368547758e18)) return 0;
  return static_cast<std::int64_t>(x);
}

double NumberOf(const ArgRecord& arg) {
  switch (arg.tag) {
    case kTagByte:
      // The byte is unsigned and the short signed, both taken from the low bits: a short of 0xFFFF
      // gives -1.
      return static_cast<std::uint8_t>(arg.low);
    case kTagShort:
      return static_cast<std::int16_t>(arg.low);
    case kTagInt:
    case kTagBool:
      return arg.AsInt();
    case kTagLong:
      return static_cast<double>(arg.AsLong());
    case kTagFloat:
      return arg.AsFloat();
    case kTagDouble:
    case kTagDateTime:
      return arg.AsDouble();
    default:
      return 0.0;
  }
}

std::int32_t IntegerOf(const ArgRecord& arg) {
  switch (arg.tag) {
    case kTagByte:
      return static_cast<std::uint8_t>(arg.low);
    case kTagShort:
      return static_cast<std::int16_t>(arg.low);
    case kTagInt:
    case kTagBool:
    case kTagLong:
      return arg.AsInt();
    case kTagFloat:
    case kTagDouble:
    case kTagDateTime:
      // Floating values go through the 64-bit truncation and are then cut to 32 bits: -2.7 gives
      // -2, 3e9 gives -1294967296.
      return static_cast<std::int32_t>(TruncateToInt64(NumberOf(arg)));
    default:
      return 0;
  }
}

std::string HalfWidth(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    auto lead = static_cast<std::uint8_t>(gbk[i]);
    // Pairs are taken whole so a trail byte is never read as a lead; a lone last lead byte is
    // copied: 0xA3 0xB1 0xA3 0xB2 gives "12".
    if (lead >= 0x80 && i + 1 < gbk.size()) {
      char half = HalfWidthOf(lead, static_cast<std::uint8_t>(gbk[i + 1]));
      if (half != 0) {
        out.push_back(half);
      } else {
        out.append(gbk.substr(i, 2));
      }
      ++i;
    } else {
      out.push_back(gbk[i]);
    }
  }
  return out;
}

double ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // The sign is taken here and applied at the end, so from_chars only sees digits, a point and an
  // exponent.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    std::size_t dot = i++;
    std::size_t fraction = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++fraction;
    digits += fraction;
    if (fraction == 0 && digits == 0) i = dot;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // "1e" or "1e+" reads as 1, stopping before the 'e'.
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  std::string number(text.substr(start, i - start));
  // A number such as ".5" gets a leading 0, so "  -.5e3x" reads as -500.
  if (number[0] == '.') number.insert(number.begin(), '0');
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

std::int64_t ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Wrapping arithmetic: only the low bits of an over-long number matter to the callers.
  std::uint64_t value = 0;
  while (i < text.size() && IsDigit(text[i])) value = value * 10 + (text[i++] - '0');
  return static_cast<std::int64_t>(negative ? 0 - value : value);
}

std::string TextForm(const ArgRecord& arg) {
  if (IsArrayTag(arg.tag)) {
    TypeTag element = ElementTag(arg.tag);
    const void* array = arg.AsPointer();
    if (!IsNumericTag(element) || array == nullptr) return std::string();
    // An array of a numeric type gives its raw element bytes up to the first zero; a null array or
    // another element type gives an empty text.
    return UpToZero(ArrayElements(array), ArrayByteSize(array, TagValueSize(element)));
  }
  switch (arg.tag) {
    case kTagText:
      return std::string(TextView(arg.AsText()));
    case kTagByte:
      return std::to_string(static_cast<std::uint8_t>(arg.low));
    case kTagShort:
      return std::to_string(static_cast<std::int16_t>(arg.low));
    case kTagInt:
      return std::to_string(arg.AsInt());
    case kTagLong:
      return std::to_string(arg.AsLong());
    case kTagFloat:
      return ShortestText(arg.AsFloat());
    case kTagDouble:
      return ShortestText(arg.AsDouble());
    case kTagBool:
      return arg.low != 0 ? kTrue : kFalse;
    case kTagDateTime:
      return DateTimeText(arg.AsDouble());
    case kTagBytes: {
      std::span<const std::uint8_t> bytes = BytesView(arg.AsPointer());
      return UpToZero(bytes.data(), bytes.size());
    }
    default:
      return std::string();
  }
}

}  // namespace quillan::runtime
