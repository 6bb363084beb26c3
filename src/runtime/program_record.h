// The program record: the table through which a compiled program describes itself to the
// runtime (its routines, constant pool, form resource, support libraries and external-library
// commands). The runtime only reads it.
#ifndef QUILLAN_RUNTIME_PROGRAM_RECORD_H_
#define QUILLAN_RUNTIME_PROGRAM_RECORD_H_

#include <cstdint>

#include "runtime/arg_record.h"
#include "runtime/library.h"

namespace quillan::runtime {

// A compiled routine as stored in the routine table; callers cast it to the routine's own
// shape (an event procedure, the end routine, ...).
using CompiledRoutine = void (*)();
// An event procedure bound to a component's event in the form resource. The runtime calls it
// with the event's arguments (32-bit ones as integer records); a procedure that has a result
// for the component sets has_result and result.
struct EventCall {
  std::int32_t count = 0;
  ArgRecord args[5];
  bool has_result = false;
  std::uint64_t result = 0;
};
using EventRoutine = void (*)(EventCall* call);
// The start routine: no arguments, 32-bit result (0).
using StartRoutine = std::int32_t (*)();
// The end routine registered by the start routine.
using EndRoutine = void (*)();

struct ProgramRecord {
  std::uint32_t kind = 0;   // 0: when non-zero, a window opens in its form data's start state
  std::uint32_t word1 = 0;  // 1
  std::uint32_t stamp = 0;  // 2: the runtime keeps stamp + 1
  // 3: the entry base. A form resource's handler offset selects routines[offset]; offset 0
  // is the first routine.
  const CompiledRoutine* routines = nullptr;
  std::int32_t routine_count = 0;
  const void* constant_pool = nullptr;          // 4
  std::uint32_t constant_pool_size = 0;         // 5
  const std::uint8_t* form_resource = nullptr;  // 6
  std::uint32_t form_resource_size = 0;         // 7
  std::int32_t library_count = 0;               // 8
  // 9: library_count records in list order (core, crypto, extended UI, special functions);
  // a null entry is skipped.
  const LibraryRecord* const* libraries = nullptr;
  std::int32_t external_command_count = 0;  // 10
  // 11: library file names; an empty name searches the system libraries.
  const char* const* external_files = nullptr;
  // 12: export names; "#123" names an export ordinal in decimal.
  const char* const* external_exports = nullptr;
};

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_PROGRAM_RECORD_H_
