// The support-library interface: the command entry shape, the library record with its
// data-type and property tables, the notify function (runtime -> library) and the runtime
// callback (library -> runtime) with their codes.
#ifndef QUILLAN_RUNTIME_LIBRARY_H_
#define QUILLAN_RUNTIME_LIBRARY_H_

#include <cstdint>

#include "runtime/arg_record.h"

namespace quillan::runtime {

// command(result record, argument count, first argument record). The result record arrives
// zeroed; a command without a result leaves it so. With count 0 `args` points just past the
// arguments and must not be read.
using CommandEntry = void (*)(ArgRecord* result, std::int32_t count, ArgRecord* args);

// The runtime callback: callback(request code, argument 1, argument 2). Arguments and result
// are pointer-sized so that they can carry addresses.
using RuntimeCallback = std::intptr_t (*)(std::int32_t code, std::intptr_t arg1,
                                          std::intptr_t arg2);

// notify(code, argument 1, argument 2); -1 for a code the library does not handle.
using NotifyFunction = std::int32_t (*)(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2);

// Notify codes sent by the runtime.
inline constexpr std::int32_t kNotifyStartup = 1;   // arg1: the RuntimeCallback, arg2: 0
inline constexpr std::int32_t kNotifyShutdown = 6;  // arg1: the per-library word, arg2: 0
inline constexpr std::int32_t kNotifyUnknown = -1;

// Runtime callback requests.
inline constexpr std::int32_t kRequestGetFormSet = 1001;        // -> FormSet*
inline constexpr std::int32_t kRequestGetDataType = 1002;       // arg1 tag -> DataTypeEntry*
inline constexpr std::int32_t kRequestWindowDestroyed = 2000;   // arg1 window id
inline constexpr std::int32_t kRequestProgramDirectory = 2003;  // -> const char*
inline constexpr std::int32_t kRequestProgramFileName = 2004;   // -> const char*
inline constexpr std::int32_t kRequestWindowObject = 2007;      // arg1 window id, arg2 unit id
inline constexpr std::int32_t kRequestRaiseEvent = 2008;        // arg1 event record
inline constexpr std::int32_t kRequestCreationBegins = 2009;
inline constexpr std::int32_t kRequestCreationEnds = 2010;
inline constexpr std::int32_t kRequestProcessMessages = 2018;
// arg1 byte count; arg2 0: a failure is a runtime error, non-zero: a failure returns 0.
inline constexpr std::int32_t kRequestAllocate = 2024;
inline constexpr std::int32_t kRequestFree = 2025;          // arg1 block
inline constexpr std::int32_t kRequestRuntimeError = 2027;  // arg1 message text (GBK)
inline constexpr std::int32_t kRequestRaiseTypedEvent = 2031;

// One property of a component type (five words).
struct PropertyEntry {
  const char* name = nullptr;
  const char* english_name = nullptr;
  const char* explanation = nullptr;
  std::uint16_t type = 0;  // property type code (1000 integer, 1005 text, ...)
  std::uint16_t flags = 0;
  const char* pick_list = nullptr;
};

// A data type's interface function: hands out the type's operations by number (1 create,
// 4 set property, 5 get data, 6 get property, ...), null when the type has none. The
// operations' shapes belong to the component framework.
using InterfaceFunction = void* (*)(std::int32_t number);

// Data-type flag bits the runtime tests.
inline constexpr std::uint32_t kTypeRaisesEvents = 0x44;  // either bit
inline constexpr std::uint32_t kTypeNeverRecreated = 0x10;
inline constexpr std::uint32_t kTypeContainer = 0x80;
inline constexpr std::uint32_t kTypeTabbedContainer = 0x100;
inline constexpr std::uint32_t kTypeCreatedHidden = 0x8000;
inline constexpr std::uint32_t kTypeRefreshParentLayout = 0x100000;

// One data type of a library (fourteen words); a type's number is its position from 1.
// Entries of unused types are all zero.
struct DataTypeEntry {
  const char* name = nullptr;
  const char* english_name = nullptr;
  const char* explanation = nullptr;
  std::int32_t command_count = 0;
  const std::int32_t* command_indices = nullptr;
  std::uint32_t flags = 0;
  std::int32_t icon = 0;
  std::int32_t event_count = 0;
  const void* events = nullptr;
  std::int32_t property_count = 0;
  const PropertyEntry* properties = nullptr;
  InterfaceFunction interface_function = nullptr;
  std::int32_t member_count = 0;
  const void* members = nullptr;
};

inline constexpr std::uint32_t kLibraryFormat = 0x01312D65;  // 20000101

// A support library's self-description (36 words; the comments give the word numbers).
// The runtime reads the data types (21, 22) and the notify function (30); the crypto
// library's glue also reads the command count and table (25, 27).
struct LibraryRecord {
  std::uint32_t format = kLibraryFormat;       // 0
  const char* identifier = nullptr;            // 1
  std::uint32_t version_major = 0;             // 2
  std::uint32_t version_minor = 0;             // 3
  std::uint32_t build = 0;                     // 4
  std::uint32_t first_version[2] = {0, 0};     // 5, 6
  std::uint32_t second_version[2] = {0, 0};    // 7, 8
  const char* display_name = nullptr;          // 9
  std::uint32_t marker = 1;                    // 10
  const char* explanation = nullptr;           // 11
  std::uint32_t state_flags = 0;               // 12
  const char* descriptive[8] = {};             // 13-20
  std::int32_t data_type_count = 0;            // 21
  const DataTypeEntry* data_types = nullptr;   // 22
  std::int32_t category_count = 0;             // 23
  const char* categories = nullptr;            // 24
  std::int32_t command_count = 0;              // 25
  const void* command_descriptions = nullptr;  // 26
  const CommandEntry* commands = nullptr;      // 27
  std::uintptr_t reserved28 = 0;               // 28
  std::uintptr_t reserved29 = 0;               // 29
  NotifyFunction notify = nullptr;             // 30
  std::uintptr_t reserved31 = 0;               // 31
  std::uintptr_t reserved32 = 0;               // 32
  std::int32_t constant_count = 0;             // 33
  const void* constants = nullptr;             // 34
  std::uintptr_t reserved35 = 0;               // 35
};

// The data-type entry that a tag names, or null: a tag that is not a library tag, whose
// library number exceeds the library count, whose library is absent, or whose type number
// exceeds that library's type count names no data type. Uses the running runtime's
// library list.
const DataTypeEntry* FindDataType(TypeTag tag);

// The runtime callback handed to every library with notify code 1.
std::intptr_t RuntimeCallbackEntry(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_LIBRARY_H_
