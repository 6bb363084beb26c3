// The number commands: BitXor, Abs, Remainder, ToByte, ToNumber, and ToText.
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/core_commands.h"
#include "runtime/errors.h"
#include "runtime/value_conversion.h"
#include "runtime/values.h"

namespace quillan::runtime {

void BitXor(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::int32_t x = 0;
  for (std::int32_t i = 0; i < count; ++i) x ^= IntegerOf(args[i]);
  *result = ArgRecord::Int(x);
}

void Abs(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  double x = count > 0 ? NumberOf(args[0]) : 0.0;
  *result = ArgRecord::Double(x >= 0 ? x : -x);
}

namespace {

// fmod, with a fast path for the whole numbers that programs mostly divide: for integers
// below 2^53 the remainder of truncated division is exact in both forms, and the integer
// form is several times cheaper.
double FloatingRemainder(double a, double b) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (std::fabs(a) < kExact && std::fabs(b) < kExact && a == std::trunc(a) &&
      b == std::trunc(b)) {
    const auto remainder = static_cast<std::int64_t>(a) % static_cast<std::int64_t>(b);
    // Keep the sign of a zero dividend, as fmod does (-0.0 stays -0.0).
    return remainder == 0 ? std::copysign(0.0, a) : static_cast<double>(remainder);
  }
  return std::fmod(a, b);
}

}  // namespace

void Remainder(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  double r = count > 0 ? NumberOf(args[0]) : 0.0;
  for (std::int32_t i = 1; i < count; ++i) {
    double divisor = NumberOf(args[i]);
    if (divisor == 0.0) RuntimeError(kMsgRemainderByZero, 0);
    r = FloatingRemainder(r, divisor);
  }
  *result = ArgRecord::Double(r);
}

void ToByte(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::int64_t v = 0;
  if (count > 0) {
    const ArgRecord& arg = args[0];
    switch (arg.tag) {
      case kTagByte:
      case kTagShort:
      case kTagInt:
      case kTagLong:
      case kTagBool:
        v = static_cast<std::int64_t>(arg.Value());
        break;
      case kTagFloat:
      case kTagDouble:
        v = TruncateToInt64(NumberOf(arg));
        break;
      case kTagText:
        v = ParseInteger(HalfWidth(TextView(arg.AsText())));
        break;
      default:
        break;
    }
  }
  *result = ArgRecord::Byte(static_cast<std::uint8_t>(v & 0xFF));
}

void ToNumber(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  double v = 0.0;
  if (count > 0) {
    const ArgRecord& arg = args[0];
    if (IsNumericTag(arg.tag)) {
      v = NumberOf(arg);
    } else if (arg.tag == kTagText) {
      v = ParseDecimal(HalfWidth(TextView(arg.AsText())));
    }
  }
  *result = ArgRecord::Double(v);
}

void ToText(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  result->tag = kTagText;
  if (count < 1) return;
  result->SetValue(reinterpret_cast<std::uintptr_t>(NewText(TextForm(args[0]))));
}

}  // namespace quillan::runtime
