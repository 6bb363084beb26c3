// The records of the two support libraries that live in the runtime: the core library
// (commands, component data types, notify function) and the special functions library
// (no commands, no data types).
#ifndef QUILLAN_RUNTIME_CORE_LIBRARY_H_
#define QUILLAN_RUNTIME_CORE_LIBRARY_H_

#include <cstdint>

#include "runtime/library.h"

namespace quillan::runtime {

inline constexpr std::int32_t kCoreDataTypeCount = 51;

// The core library's record with the given data-type table (kCoreDataTypeCount entries,
// filled by the window framework; null for none). The program keeps the record it gets.
LibraryRecord CoreLibraryRecord(const DataTypeEntry* data_types);
std::int32_t CoreNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2);

const LibraryRecord& SpecialFunctionsLibraryRecord();
std::int32_t SpecialFunctionsNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_CORE_LIBRARY_H_
