// The crypto library's own texts (GBK): what its command descriptions, argument
// descriptions, categories and constants are built from.
#ifndef QUILLAN_CRYPTOLIB_LIBRARY_TEXTS_H_
#define QUILLAN_CRYPTOLIB_LIBRARY_TEXTS_H_

#include <cstddef>
#include <cstdint>

#include "runtime/type_tag.h"

namespace quillan::cryptolib {

inline constexpr int kCommandCount = 18;
inline constexpr int kCategoryCount = 7;
inline constexpr int kConstantCount = 31;

// An argument of any type.
inline constexpr runtime::TypeTag kAnyType = 0x80000000;
// The argument takes a variable or an array by reference: its record holds the address.
inline constexpr std::uint32_t kArgumentByReference = 0x10;

// Which constant list follows a command's fixed description.
enum class DescriptionList : std::uint8_t { kNone, kAlgorithms, kDigests };

struct ArgumentText {
  const char* name;
  const char* explanation;  // or null
  runtime::TypeTag tag;     // 0x80000000: any type
  std::uint32_t flags;
};

struct CommandText {
  const char* name;          // Chinese
  const char* english_name;
  const char* description;   // the fixed part
  std::uint16_t category;    // 1..7
  runtime::TypeTag result;
  DescriptionList list;
  const ArgumentText* arguments;
  std::int32_t argument_count;
};

struct ConstantText {
  const char* name;  // Chinese
  const char* english_name;
};

struct LibraryTexts {
  const char* identifier;  // 36 characters
  const char* display_name;
  const char* description;
  const char* author;
  const char* contact;
  const char* remark;
};

// Indexed by command number.
extern const CommandText kCommandTexts[kCommandCount];
// The seven categories, each zero-terminated, one after the other.
extern const char kCategoryTexts[];
extern const std::size_t kCategoryTextsSize;
// Indexed by value - 1.
extern const ConstantText kConstantTexts[kConstantCount];
extern const char kAlgorithmList[];
extern const char kDigestList[];
extern const LibraryTexts kLibraryTexts;

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_LIBRARY_TEXTS_H_
