// The byte-set commands: ToBytes, BytesLength, MidBytes, GetBytesData, BlankBytes, FindBytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/byte_search.h"
#include "runtime/core_commands.h"
#include "runtime/errors.h"
#include "runtime/values.h"

namespace quillan::runtime {

namespace {

// An argument counts as given only when it exists and its tag is not kTagNone, which is how a
// left-out optional argument arrives.
bool Given(std::int32_t count, const ArgRecord* args, int i) {
  return i < count && args[i].tag != kTagNone;
}

// A missing argument gives an empty span; a present one is read through BytesView whatever its
// tag.
std::span<const std::uint8_t> BytesArg(std::int32_t count, const ArgRecord* args, int i) {
  return i < count ? BytesView(args[i].AsPointer()) : std::span<const std::uint8_t>();
}

void SetBytes(ArgRecord* result, std::span<const std::uint8_t> bytes) {
  *result = ArgRecord::Bytes(NewBytes(bytes));
}

// What the type codes of GetBytesData read, and their sizes in a byte set.
struct DataType {
  TypeTag tag;
  std::size_t size;
};
// Indexed by type code minus one, so code 1 reads a byte and code 10 a text; the text's size 0 is
// unused because its length comes from its terminator.
constexpr DataType kDataTypes[] = {
    {kTagByte, 1}, {kTagShort, 2},    {kTagInt, 4},
    {kTagLong, 8}, {kTagFloat, 4},    {kTagDouble, 8},
    {kTagBool, 4}, {kTagDateTime, 8}, {kTagSubroutine, sizeof(void*)},
    {kTagText, 0},
};

}  // namespace

void ToBytes(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  result->tag = kTagBytes;
  if (count < 1) return;
  const ArgRecord& arg = args[0];
  if (IsArrayTag(arg.tag)) {
    TypeTag element = ElementTag(arg.tag);
    const void* array = arg.AsPointer();
    // An array of non-numeric elements, or a null array, sets only the result's tag.
    if (!IsNumericTag(element) || array == nullptr) return;
    SetBytes(result, {ArrayElements(array), ArrayByteSize(array, TagValueSize(element))});
    return;
  }
  switch (arg.tag) {
    case kTagText: {
      std::string_view text = TextView(arg.AsText());
      *result = ArgRecord::Bytes(NewBytes(text));
      return;
    }
    case kTagBytes:
      SetBytes(result, BytesView(arg.AsPointer()));
      return;
    case kTagByte:
    case kTagShort:
    case kTagInt:
    case kTagLong:
    case kTagFloat:
    case kTagDouble:
    case kTagBool:
    case kTagDateTime: {
      // The value's bytes in memory order: low word first, little-endian.
      std::uint8_t value[8];
      std::uint64_t v = arg.Value();
      // Example: the int 258 has the low word 0x102, so the bytes laid out are 02 01 00 00
      // followed by zeros, and only the first TagValueSize of them are kept.
      for (int i = 0; i < 8; ++i) value[i] = static_cast<std::uint8_t>(v >> (8 * i));
      SetBytes(result, {value, TagValueSize(arg.tag)});
      return;
    }
    default:
      return;
  }
}

void BytesLength(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  *result = ArgRecord::Int(static_cast<std::int32_t>(BytesArg(count, args, 0).size()));
}

void MidBytes(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::span<const std::uint8_t> bytes = BytesArg(count, args, 0);
  auto n = static_cast<std::int64_t>(bytes.size());
  // Positions are 1-based. A start below 1 clamps to 0 and one past the end clamps to n, which
  // gives an empty result. Example: on 10 bytes, start 8 and length 5 give p 7 and end min(12, 10)
  // = 10, so three bytes.
  std::int64_t p =
      std::clamp<std::int64_t>(std::int64_t{count > 1 ? args[1].AsInt() : 0} - 1, 0, n);
  std::int64_t length = std::max<std::int64_t>(count > 2 ? args[2].AsInt() : 0, 0);
  std::int64_t end = std::min(p + length, n);
  SetBytes(result, bytes.subspan(static_cast<std::size_t>(p), static_cast<std::size_t>(end - p)));
}

void GetBytesData(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::span<const std::uint8_t> bytes = BytesArg(count, args, 0);
  std::int32_t type = count > 1 ? args[1].AsInt() : 0;
  if (type < 1 || type > 10) RuntimeError(kMsgBadDataType, 0);
  const DataType& data_type = kDataTypes[type - 1];

  // When given, the third argument is the address of the caller's 32-bit position variable;
  // without it, reading starts at position 1 and nothing is written back.
  auto* variable =
      Given(count, args, 2) ? static_cast<std::int32_t*>(args[2].AsPointer()) : nullptr;
  std::int64_t position = variable != nullptr ? *variable : 1;
  auto n = static_cast<std::int64_t>(bytes.size());
  // A position outside 1..n reads from an empty span: a number comes out 0, a text comes out
  // empty, and the variable is set to -1.
  bool inside = position >= 1 && position <= n;
  std::size_t offset = inside ? static_cast<std::size_t>(position - 1) : 0;
  std::span<const std::uint8_t> rest =
      inside ? bytes.subspan(offset) : std::span<const std::uint8_t>();

  std::int64_t consumed;
  result->tag = data_type.tag;
  if (data_type.tag == kTagText) {
    // A text runs to the first zero byte, or to the end of the data when no zero follows.
    auto zero = std::find(rest.begin(), rest.end(), 0);
    std::size_t length = static_cast<std::size_t>(zero - rest.begin());
    result->SetValue(reinterpret_cast<std::uintptr_t>(
        NewText({reinterpret_cast<const char*>(rest.data()), length})));
    // Example: the bytes a, b, 0, c read at position 1 give the text ab, consume 3 and move the
    // variable to 4.
    consumed = static_cast<std::int64_t>(length) + 1;  // with its terminator
  } else {
    std::uint8_t value[8] = {};
    // Fewer bytes than the type's size leave the high bytes zero. Example: an int read from the
    // last two bytes 34 12 gives 0x1234.
    if (!rest.empty()) std::memcpy(value, rest.data(), std::min(rest.size(), data_type.size));
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < data_type.size; ++i) v |= std::uint64_t{value[i]} << (8 * i);
    // Any non-zero bytes read as a bool become 1.
    if (data_type.tag == kTagBool) v = v != 0 ? 1 : 0;
    result->SetValue(v);
    consumed = static_cast<std::int64_t>(data_type.size);
  }
  if (variable != nullptr) {
    // Example: on 8 bytes, an int read at position 1 moves the variable to 5, and a second read at
    // 5 sets it to -1 because 9 exceeds 8.
    std::int64_t next = position + consumed;
    *variable = inside && next <= n ? static_cast<std::int32_t>(next) : -1;
  }
}

void BlankBytes(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  // A length of 0 or below gives a null byte set, which is the empty value.
  std::int32_t length = count > 0 ? args[0].AsInt() : 0;
  *result = ArgRecord::Bytes(length > 0 ? NewZeroBytes(static_cast<std::size_t>(length)) : nullptr);
}

void FindBytes(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::span<const std::uint8_t> bytes = BytesArg(count, args, 0);
  std::span<const std::uint8_t> pattern = BytesArg(count, args, 1);
  // The start is 1-based and is raised to at least 1. found stays -1 for an empty pattern, a start
  // past the end, or a pattern longer than the bytes left.
  std::int64_t start = Given(count, args, 2) ? std::max(args[2].AsInt(), 1) : 1;
  std::int32_t found = -1;
  auto from = static_cast<std::size_t>(start - 1);
  // bytes.size() - from is evaluated only once from <= bytes.size() holds, so it cannot wrap.
  // Example: a match at index 4 returns 5.
  if (!pattern.empty() && from <= bytes.size() && pattern.size() <= bytes.size() - from) {
    std::size_t at = FindPattern(bytes, pattern, from);
    if (at != kNotFound) found = static_cast<std::int32_t>(at + 1);
  }
  *result = ArgRecord::Int(found);
}

}  // namespace quillan::runtime
