// The component data types of the core library: the window, the edit box, the label and the
// combo box, in the library's table of 51 data types (the others are unused here and zero).
#ifndef QUILLAN_UI_CORE_TYPES_H_
#define QUILLAN_UI_CORE_TYPES_H_

#include <cstdint>

#include "runtime/library.h"

namespace quillan::ui {

// Type numbers in the core library (library 1).
inline constexpr std::uint32_t kWindowType = 1;
inline constexpr std::uint32_t kEditBoxType = 5;
inline constexpr std::uint32_t kLabelType = 10;
inline constexpr std::uint32_t kComboBoxType = 14;

// Property type codes of the property tables.
inline constexpr std::uint16_t kPropInteger = 1001;
inline constexpr std::uint16_t kPropBoolean = 1003;
inline constexpr std::uint16_t kPropText = 1005;
inline constexpr std::uint16_t kPropChoice = 1006;
inline constexpr std::uint16_t kPropMousePointer = 1011;
inline constexpr std::uint16_t kPropFont = 1013;

// The core library's data-type table (runtime::kCoreDataTypeCount entries), for
// runtime::CoreLibraryRecord.
const runtime::DataTypeEntry* CoreDataTypes();

}  // namespace quillan::ui

#endif  // QUILLAN_UI_CORE_TYPES_H_
