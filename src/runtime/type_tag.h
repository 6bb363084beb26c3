// Type tags: the 32-bit data-type codes carried by every argument record. Basic types have
// the top bit set, program-declared types the second bit, library data types are
// (library number << 16) | type number, both counting from 1; 0 means "no value".
#ifndef QUILLAN_RUNTIME_TYPE_TAG_H_
#define QUILLAN_RUNTIME_TYPE_TAG_H_

#include <cstddef>
#include <cstdint>

namespace quillan::runtime {

using TypeTag = std::uint32_t;

inline constexpr TypeTag kTagNone = 0;
inline constexpr TypeTag kTagByte = 0x80000101;
inline constexpr TypeTag kTagShort = 0x80000201;
inline constexpr TypeTag kTagInt = 0x80000301;
inline constexpr TypeTag kTagLong = 0x80000401;
inline constexpr TypeTag kTagFloat = 0x80000501;
inline constexpr TypeTag kTagDouble = 0x80000601;
inline constexpr TypeTag kTagBool = 0x80000002;
inline constexpr TypeTag kTagDateTime = 0x80000003;
inline constexpr TypeTag kTagText = 0x80000004;
inline constexpr TypeTag kTagBytes = 0x80000005;
inline constexpr TypeTag kTagSubroutine = 0x80000006;
inline constexpr TypeTag kTagNoStorage = 0x80000007;
inline constexpr TypeTag kTagStatement = 0x80000008;
// Added to a tag: the value is an array of that type (a pointer to an array block).
inline constexpr TypeTag kTagArrayFlag = 0x20000000;

// Library data types used by the program's components.
inline constexpr TypeTag kTagComboBox = 0x0001000E;
inline constexpr TypeTag kTagToolBar = 0x00030003;

inline constexpr bool IsBasicTag(TypeTag tag) { return (tag & 0xC0000000u) == 0x80000000u; }
inline constexpr bool IsProgramTag(TypeTag tag) { return (tag & 0xC0000000u) == 0x40000000u; }
inline constexpr bool IsLibraryTag(TypeTag tag) {
  return tag != 0 && !IsBasicTag(tag) && !IsProgramTag(tag);
}
inline constexpr bool IsArrayTag(TypeTag tag) {
  return IsBasicTag(tag) && (tag & kTagArrayFlag) != 0;
}
inline constexpr TypeTag ElementTag(TypeTag tag) { return tag & ~kTagArrayFlag; }

// Library number (from 1) and data-type number (from 1) of a library tag.
inline constexpr std::uint32_t TagLibraryNumber(TypeTag tag) { return tag >> 16; }
inline constexpr std::uint32_t TagTypeNumber(TypeTag tag) { return tag & 0xFFFFu; }
inline constexpr TypeTag LibraryTag(std::uint32_t library, std::uint32_t type) {
  return (library << 16) | type;
}

// Size in bytes of a value of a basic type as it is stored in memory (array elements, byte
// set contents). Texts, byte sets and subroutines are pointers, so they take a pointer's
// size on this platform. Any other tag has size 0.
std::size_t TagValueSize(TypeTag tag);

// True for byte, short, integer, long, float and double.
bool IsNumericTag(TypeTag tag);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_TYPE_TAG_H_
