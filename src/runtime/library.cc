/*
 * Answers what support libraries ask of the runtime. FindDataType maps a tag onto the runtime
 * state's 1-based library and type tables. RuntimeCallbackEntry serves some request codes itself
 * and forwards the remaining window requests to the form set.
 */
#include "runtime/library.h"

#include "runtime/errors.h"
#include "runtime/heap.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"

namespace quillan::runtime {

const DataTypeEntry* FindDataType(TypeTag tag) {
  if (!IsLibraryTag(tag)) return nullptr;
  const RuntimeState& state = RuntimeState::Current();
  std::uint32_t library = TagLibraryNumber(tag);
  std::uint32_t type = TagTypeNumber(tag);
  // Both numbers count from 1: library 2, type 3 names state.libraries[1] and that record's
  // data_types[2]. A zero in either number names nothing.
  if (library == 0 || type == 0 || library > state.libraries.size()) return nullptr;
  const LibraryRecord* record = state.libraries[library - 1];
  if (record == nullptr || record->data_types == nullptr ||
      type > static_cast<std::uint32_t>(record->data_type_count)) {
    return nullptr;
  }
  return &record->data_types[type - 1];
}

namespace {

bool Accepted(std::int32_t code) {
  return (code >= 1000 && code <= 1014) || (code >= 2000 && code <= 2040);
}

}  // namespace

std::intptr_t RuntimeCallbackEntry(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2) {
  // Codes outside 1000–1014 and 2000–2040 get 0, without any lookup or forwarding to the form set.
  if (!Accepted(code)) return 0;
  RuntimeState& state = RuntimeState::Current();
  switch (code) {
    case kRequestGetFormSet:
      return reinterpret_cast<std::intptr_t>(state.form_set.get());
    case kRequestGetDataType:
      return reinterpret_cast<std::intptr_t>(FindDataType(static_cast<TypeTag>(arg1)));
    case kRequestProgramDirectory:
      // The returned pointers stay valid only while the state's strings are left unchanged.
      return reinterpret_cast<std::intptr_t>(state.program_directory.c_str());
    case kRequestProgramFileName:
      return reinterpret_cast<std::intptr_t>(state.program_file_name.c_str());
    case kRequestWindowObject:
      if (state.form_set == nullptr) return 0;
      return reinterpret_cast<std::intptr_t>(state.form_set->WindowObject(
          static_cast<std::uint32_t>(arg1), static_cast<std::uint32_t>(arg2)));
    case kRequestCreationBegins:
      ProcessWaitingMessages();
      // Queued messages are handled before the suspension count rises. The matching end request
      // never lowers the count below zero, so an unpaired end does nothing more.
      ++state.event_suspension;
      return 0;
    case kRequestCreationEnds:
      ProcessWaitingMessages();
      if (state.event_suspension > 0) --state.event_suspension;
      return 0;
    case kRequestProcessMessages:
      ProcessWaitingMessages();
      return 0;
    case kRequestAllocate: {
      // The count is read as 32 bits unsigned, so an arg1 of -1 asks for 0xFFFFFFFF bytes. That is
      // above the default limit 0x7FFFFFFF and is refused: the process ends when arg2 is 0, and 0
      // is returned otherwise.
      auto n = static_cast<std::size_t>(static_cast<std::uint32_t>(arg1));
      void* p = arg2 == 0 ? Allocate(n) : AllocateQuietly(n);
      return reinterpret_cast<std::intptr_t>(p);
    }
    case kRequestFree:
      Free(reinterpret_cast<void*>(arg1));
      return 0;
    case kRequestRuntimeError:
      // RuntimeError never returns, so this case does not fall through into default.
      RuntimeError(reinterpret_cast<const char*>(arg1), 0);
    default:
      // Window destroyed, events and the remaining window requests belong to the form set.
      if (state.form_set == nullptr) return 0;
      return state.form_set->Request(code, arg1, arg2);
  }
}

}  // namespace quillan::runtime
