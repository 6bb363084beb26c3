#include "cryptolib/glue.h"

#include "cryptolib/crypto_library.h"

namespace quillan::cryptolib {

namespace {

// The library is linked into the program, so there is no module instance handle to record;
// `connected` plays its part (false until the first notification).
struct GlueState {
  bool connected = false;
  runtime::NotifyFunction library_notify = nullptr;
  runtime::CommandEntry slots[kCommandCount] = {};
};

GlueState& Glue() {
  static GlueState glue;
  return glue;
}

}  // namespace

std::int32_t GlueNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2) {
  GlueState& glue = Glue();
  if (!glue.connected) {
    glue.connected = true;
    InitialiseLibrary();
    const runtime::LibraryRecord& record = GetLibraryRecord();
    for (std::int32_t i = 0; i < record.command_count && i < kCommandCount; ++i) {
      glue.slots[i] = record.commands[i];
    }
    glue.library_notify = record.notify;
    return glue.library_notify(code, arg1, arg2);
  }
  const std::int32_t answer = glue.library_notify(code, arg1, arg2);
  if (code == runtime::kNotifyShutdown) {
    FinaliseLibrary();
    // A later start-up notification (a new runtime in the same process) connects afresh.
    glue = GlueState();
  }
  return answer;
}

const runtime::CommandEntry* JumpSlots() { return Glue().slots; }

}  // namespace quillan::cryptolib
