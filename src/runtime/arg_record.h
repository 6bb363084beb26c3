// The argument record: the 12-byte unit in which every command argument and result
// travels (64-bit value as low and high word, then the 32-bit type tag). Records of one call
// follow each other without gaps.
#ifndef QUILLAN_RUNTIME_ARG_RECORD_H_
#define QUILLAN_RUNTIME_ARG_RECORD_H_

#include <bit>
#include <cstdint>

#include "runtime/type_tag.h"

namespace quillan::runtime {

// An integer sits in the low word; a double, long or date-time in both words; a text, byte
// set, array or any other pointer fills the whole 64-bit value; a component reference holds
// the window id in the low word and the unit id in the high word. A by-reference argument
// (a variable) holds the variable's address, its tag is the variable's type.
struct ArgRecord {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  TypeTag tag = kTagNone;

  std::uint64_t Value() const { return (std::uint64_t{high} << 32) | low; }
  void SetValue(std::uint64_t v) {
    low = static_cast<std::uint32_t>(v);
    high = static_cast<std::uint32_t>(v >> 32);
  }

  std::int32_t AsInt() const { return static_cast<std::int32_t>(low); }
  std::int64_t AsLong() const { return static_cast<std::int64_t>(Value()); }
  double AsDouble() const { return std::bit_cast<double>(Value()); }
  float AsFloat() const { return std::bit_cast<float>(low); }
  void* AsPointer() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Value())); }
  const char* AsText() const { return static_cast<const char*>(AsPointer()); }

  static ArgRecord Int(std::int32_t v) { return Make(static_cast<std::uint32_t>(v), kTagInt); }
  static ArgRecord Long(std::int64_t v) { return Make(static_cast<std::uint64_t>(v), kTagLong); }
  static ArgRecord Double(double v) { return Make(std::bit_cast<std::uint64_t>(v), kTagDouble); }
  static ArgRecord Bool(bool v) { return Make(v ? 1u : 0u, kTagBool); }
  static ArgRecord Byte(std::uint8_t v) { return Make(v, kTagByte); }
  static ArgRecord Pointer(const void* p, TypeTag tag) {
    return Make(reinterpret_cast<std::uintptr_t>(p), tag);
  }
  // A text or byte-set argument (never null: pass the constant empty value instead).
  static ArgRecord Text(const char* p) { return Pointer(p, kTagText); }
  static ArgRecord Bytes(const void* p) { return Pointer(p, kTagBytes); }
  // A component reference.
  static ArgRecord Component(std::uint32_t window_id, std::uint32_t unit_id, TypeTag tag) {
    return Make((std::uint64_t{unit_id} << 32) | window_id, tag);
  }
  static ArgRecord Make(std::uint64_t v, TypeTag t) {
    ArgRecord r;
    r.SetValue(v);
    r.tag = t;
    return r;
  }
};
static_assert(sizeof(ArgRecord) == 12, "argument records are 12 bytes without gaps");

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_ARG_RECORD_H_
