// The service table: the thirteen entry points through which compiled code reaches the
// runtime, in slot order. Commands are called through slot 2 (support library, with the
// library index) or slot 3 (core library): the service zeroes a result record, calls the
// entry with (result, count, records) and returns the record.
//
//   ArgRecord args[] = {ArgRecord::Text(text), ArgRecord::Int(3), ArgRecord::Int(2)};
//   ArgRecord r = Services().call_core_command(&MidText, 3, args);
//   ... use r.AsText() ...; Services().free(r.AsPointer());
#ifndef QUILLAN_RUNTIME_SERVICE_TABLE_H_
#define QUILLAN_RUNTIME_SERVICE_TABLE_H_

#include <cstdint>
#include <initializer_list>

#include "runtime/arg_record.h"
#include "runtime/library.h"

namespace quillan::runtime {

// System service numbers (slot 12).
inline constexpr std::int32_t kSysFindFile = 0;  // (pattern text, attribute mask) -> text
inline constexpr std::int32_t kSysCloseFindFile = 1;
inline constexpr std::int32_t kSysMakeArrayWritable = 2;    // (address of the array pointer)
inline constexpr std::int32_t kSysRegisterEndRoutine = 3;   // (EndRoutine)
inline constexpr std::int32_t kSysReadObjectProperty = 4;   // (tag, object, index) -> value
inline constexpr std::int32_t kSysWriteObjectProperty = 5;  // (tag, object, index, value)
inline constexpr std::int32_t kSysInitialise = 6;           // (const ProgramRecord*)

// File attributes of the find-file service.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrNormal = 0x80;

struct ServiceTable {
  void (*runtime_error_by_code)(std::int32_t code);  // 0, does not return
  // 1: resolves external-library command i (loading its module on first use) and returns
  // its routine, which the caller calls with the command's own arguments; a missing routine
  // is a runtime error.
  void* (*call_external_command)(std::int32_t index);
  ArgRecord (*call_library_command)(std::int32_t library_index, CommandEntry entry,
                                    std::int32_t count, ArgRecord* args);                   // 2
  ArgRecord (*call_core_command)(CommandEntry entry, std::int32_t count, ArgRecord* args);  // 3
  std::uint64_t (*read_property)(std::uint32_t window_id, std::uint32_t unit_id,
                                 std::int32_t property, std::int32_t sub);  // 4
  void (*write_property)(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                         std::int32_t sub, std::uint64_t value);  // 5
  void* (*allocate)(std::int32_t n);                              // 6
  void* (*reallocate)(void* p, std::int32_t n);                   // 7
  void (*free)(void* p);                                          // 8
  void (*exit)(std::int32_t code);                                // 9, does not return
  void (*run_message_loop)();                                     // 10
  void (*load_start_window)(std::uint32_t window_id);             // 11
  std::intptr_t (*system_service)(std::int32_t number, std::intptr_t a1, std::intptr_t a2,
                                  std::intptr_t a3, std::intptr_t a4);  // 12
};

// The runtime's table.
const ServiceTable& Services();

// Convenience for C++ callers: a core command through slot 3 with a list of records.
ArgRecord CallCore(CommandEntry entry, std::initializer_list<ArgRecord> args);
// A support-library command through slot 2.
ArgRecord CallLibrary(std::int32_t library_index, CommandEntry entry,
                      std::initializer_list<ArgRecord> args);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_SERVICE_TABLE_H_
