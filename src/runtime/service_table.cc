#include "runtime/service_table.h"

#include <algorithm>
#include <vector>

#include "runtime/errors.h"
#include "runtime/external_commands.h"
#include "runtime/heap.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"
#include "runtime/system_services.h"

namespace quillan::runtime {

namespace {

ArgRecord CallLibraryCommandService(std::int32_t /*library_index*/, CommandEntry entry,
                                    std::int32_t count, ArgRecord* args) {
  ArgRecord result;  // zeroed: a command without a result leaves value 0 and tag 0
  entry(&result, count, args);
  return result;
}

ArgRecord CallCoreCommandService(CommandEntry entry, std::int32_t count, ArgRecord* args) {
  ArgRecord result;
  entry(&result, count, args);
  return result;
}

FormSet& LoadedFormSet() {
  RuntimeState& state = RuntimeState::Current();
  if (state.form_set == nullptr) RuntimeError(kMsgWindowNotLoaded, 0);
  return *state.form_set;
}

std::uint64_t ReadPropertyService(std::uint32_t window_id, std::uint32_t unit_id,
                                  std::int32_t property, std::int32_t sub) {
  return LoadedFormSet().ReadProperty(window_id, unit_id, property, sub);
}

void WritePropertyService(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                          std::int32_t sub, std::uint64_t value) {
  LoadedFormSet().WriteProperty(window_id, unit_id, property, sub, value);
}

// A 32-bit byte count; a negative one can never be had.
std::size_t ByteCount(std::int32_t n) {
  return n < 0 ? static_cast<std::size_t>(static_cast<std::uint32_t>(n))
               : static_cast<std::size_t>(n);
}

void* AllocateService(std::int32_t n) { return Allocate(ByteCount(n)); }
void* ReallocateService(void* p, std::int32_t n) { return Reallocate(p, ByteCount(n)); }
void FreeService(void* p) { Free(p); }
void ExitServiceEntry(std::int32_t code) { ExitService(code); }
void RuntimeErrorService(std::int32_t code) { RuntimeErrorByCode(code); }

constexpr ServiceTable kServices = {
    RuntimeErrorService,    ResolveExternalCommand, CallLibraryCommandService,
    CallCoreCommandService, ReadPropertyService,    WritePropertyService,
    AllocateService,        ReallocateService,      FreeService,
    ExitServiceEntry,       RunMessageLoop,         LoadStartWindow,
    SystemService,
};

}  // namespace

const ServiceTable& Services() { return kServices; }

namespace {

// The argument records of one call, laid out without gaps. Calls with few arguments (all of
// the program's) keep them on the stack: a heap block per command call would dominate the
// cost of the byte-by-byte routines. One record more than given, so that a call without
// arguments still passes a valid address.
class CallRecords {
 public:
  explicit CallRecords(std::initializer_list<ArgRecord> args) {
    if (args.size() < kInline) {
      std::copy(args.begin(), args.end(), inline_);
      data_ = inline_;
    } else {
      heap_.assign(args);
      heap_.emplace_back();
      data_ = heap_.data();
    }
  }
  ArgRecord* data() { return data_; }

 private:
  static constexpr std::size_t kInline = 8;
  ArgRecord inline_[kInline];
  std::vector<ArgRecord> heap_;
  ArgRecord* data_;
};

}  // namespace

ArgRecord CallCore(CommandEntry entry, std::initializer_list<ArgRecord> args) {
  CallRecords records(args);
  return kServices.call_core_command(entry, static_cast<std::int32_t>(args.size()),
                                     records.data());
}

ArgRecord CallLibrary(std::int32_t library_index, CommandEntry entry,
                      std::initializer_list<ArgRecord> args) {
  CallRecords records(args);
  return kServices.call_library_command(library_index, entry,
                                        static_cast<std::int32_t>(args.size()), records.data());
}

}  // namespace quillan::runtime
