#include "cryptolib/glue.h"

#include <mutex>

#include "cryptolib/crypto_library.h"

namespace quillan::cryptolib {

namespace {

// The library is linked into the program, so there is no module instance handle to record;
// `connected` plays its part. `connections` counts the runtimes that have started and not yet
// shut down: the tool's own and the one that runs the scheme for quillan-cli or an embedder
// may live side by side, and one of them shutting down must not finalise the library under
// the other. Only start-up notices count, whatever notice brought the library up, so that the
// shutdown that ends the last start-up finalises it. The slots change only while no runtime
// is connected, under the lock that every connecting runtime takes first, so a runtime reads
// them without a lock.
struct GlueState {
  std::mutex mutex;
  bool connected = false;
  int connections = 0;
  runtime::NotifyFunction library_notify = nullptr;
  runtime::CommandEntry slots[kCommandCount] = {};
};

GlueState& Glue() {
  static GlueState glue;
  return glue;
}

void Connect(GlueState& glue) {
  InitialiseLibrary();
  const runtime::LibraryRecord& record = GetLibraryRecord();
  for (std::int32_t i = 0; i < record.command_count && i < kCommandCount; ++i) {
    glue.slots[i] = record.commands[i];
  }
  glue.library_notify = record.notify;
  glue.connected = true;
}

void Disconnect(GlueState& glue) {
  FinaliseLibrary();
  for (auto& slot : glue.slots) slot = nullptr;
  glue.library_notify = nullptr;
  glue.connected = false;
}

}  // namespace

std::int32_t GlueNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2) {
  GlueState& glue = Glue();
  const std::lock_guard lock(glue.mutex);
  // The first notification brings the library up, whatever its code.
  if (!glue.connected) Connect(glue);
  if (code == runtime::kNotifyStartup) ++glue.connections;
  const std::int32_t answer = glue.library_notify(code, arg1, arg2);
  if (code == runtime::kNotifyShutdown) {
    // A shutdown without a start-up left to end (the library came up on another notice and
    // saw none) finalises too. A later notification connects afresh.
    if (glue.connections > 0) --glue.connections;
    if (glue.connections == 0) Disconnect(glue);
  }
  return answer;
}

const runtime::CommandEntry* JumpSlots() { return Glue().slots; }

}  // namespace quillan::cryptolib
