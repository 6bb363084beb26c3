// Texts of the runtime are GBK bytes, written as escapes with the text in a comment above.
#include "runtime/core_library.h"

#include "runtime/core_commands.h"
#include "runtime/runtime_state.h"

namespace quillan::runtime {

// The index is the command number, so entries follow the numbering in core_commands.h; reordering
// them changes which function each number calls.
const CommandEntry kCoreCommands[kCoreCommandCount] = {
    TrimSpaces, GetItemData,      ClearClipboard, SetClipboardText,
    InfoBox,    GetClipboardText, ToBytes,        BitXor,
    Abs,        TextLength,       MidText,        CharCode,
    ToByte,     ToText,           LeftText,       BytesLength,
    Remainder,  MidBytes,         GetBytesData,   BlankBytes,
    FindBytes,  SplitText,        ToNumber,       CharOf,
};

// Builds a fresh record by value on each call; only the data-type table and its count depend on
// the argument.
LibraryRecord CoreLibraryRecord(const DataTypeEntry* data_types) {
  LibraryRecord record;
  record.identifier = "5175696c6c616e436f72654c69627279";
  record.version_major = 5;
  record.version_minor = 0;
  record.build = 64;
  record.first_version[0] = 3;
  record.first_version[1] = 7;
  record.second_version[0] = 3;
  record.second_version[1] = 7;
  // "系统核心支持库"
  record.display_name = "\xCF\xB5\xCD\xB3\xBA\xCB\xD0\xC4\xD6\xA7\xB3\xD6\xBF\xE2";
  record.state_flags = 0xC0000001;
  // With no table the count is 0, so the record never announces kCoreDataTypeCount entries behind
  // a null pointer.
  record.data_type_count = data_types == nullptr ? 0 : kCoreDataTypeCount;
  record.data_types = data_types;
  record.command_count = kCoreCommandCount;
  record.commands = kCoreCommands;
  record.notify = CoreNotify;
  return record;
}

std::int32_t CoreNotify(std::int32_t code, std::intptr_t /*arg1*/, std::intptr_t /*arg2*/) {
  // The core library is part of the runtime: it needs no callback and keeps no state.
  return code == kNotifyStartup || code == kNotifyShutdown ? 0 : kNotifyUnknown;
}

const LibraryRecord& SpecialFunctionsLibraryRecord() {
  // Built once on first use, which the rules for function-local statics make thread-safe, and
  // returned by reference so that every caller sees the same record; fields not set here keep
  // LibraryRecord's defaults.
  static const LibraryRecord record = [] {
    LibraryRecord r;
    r.identifier = "5175696c6c616e5370656369616c46756e6373";
    r.version_major = 3;
    r.first_version[0] = 3;
    r.first_version[1] = 8;
    r.second_version[0] = 3;
    // "特殊功能支持库"
    r.display_name = "\xCC\xD8\xCA\xE2\xB9\xA6\xC4\xDC\xD6\xA7\xB3\xD6\xBF\xE2";
    r.state_flags = 0xC0000000;
    r.notify = SpecialFunctionsNotify;
    return r;
  }();
  return record;
}

std::int32_t SpecialFunctionsNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t /*arg2*/) {
  switch (code) {
    case kNotifyStartup:
      // At startup arg1 carries the callback, which is stored in the current runtime state;
      // shutdown leaves it stored.
      RuntimeState::Current().special_functions_callback = reinterpret_cast<RuntimeCallback>(arg1);
      return 0;
    case kNotifyShutdown:
      return 0;
    default:
      return kNotifyUnknown;
  }
}

}  // namespace quillan::runtime
