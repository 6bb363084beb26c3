// The crypto library's own texts (GBK): what its command descriptions, argument
// descriptions, categories and constants are built from. The constants and their lists are
// named from the table of algorithms.
#ifndef QUILLAN_CRYPTOLIB_LIBRARY_TEXTS_H_
#define QUILLAN_CRYPTOLIB_LIBRARY_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cryptolib/command_numbers.h"
#include "runtime/type_tag.h"

namespace quillan::cryptolib {

inline constexpr int kCategoryCount = 7;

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

// One numeric constant: an algorithm number or a digest type.
struct ConstantText {
  std::string name;  // Chinese: "加解密_" or "取摘要_", then the English name without a leading _
  std::string english_name;
  int value;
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
extern const LibraryTexts kLibraryTexts;

// Every algorithm number and digest type in number order, so that a constant's value is its
// position (1, 2, ...).
std::vector<ConstantText> ConstantTexts();
// The lists that follow the descriptions of the commands taking an algorithm number or a
// digest type: "#加解密_Blowfish 值：1,#加解密_Cast128 值：2,...,#加解密_gost  值：20." and
// "#取摘要_Haval 值：21,...,#取摘要_CRC32 值：31".
std::string AlgorithmList();
std::string DigestList();

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_LIBRARY_TEXTS_H_
