// The shutdown sequence and the exit service.

#include <thread>

#include "platform/message_queue.h"
#include "platform/os/dynamic_library.h"
#include "platform/window.h"
#include "runtime/external_commands.h"
#include "runtime/library.h"
#include "runtime/runtime_state.h"
#include "runtime/runtime_window.h"
#include "runtime/startup.h"

namespace quillan::runtime {

namespace {

// Sockets and OLE have no counterpart on this platform; the steps stay so that shutdown
// mirrors start-up.
void CleanupSockets(RuntimeState& state) { state.sockets_started = false; }
void UninitialiseOle(RuntimeState& state) { state.ole_initialised = false; }

void NotifyLibrariesOfShutdown(RuntimeState& state) {
  for (std::size_t i = 0; i < state.libraries.size(); ++i) {
    const LibraryRecord* record = state.libraries[i];
    if (record != nullptr && record->notify != nullptr) {
      record->notify(kNotifyShutdown, state.library_words[i], 0);
    }
  }
  state.libraries.clear();
  state.library_words.clear();
}

}  // namespace

void Shutdown(std::int32_t code) {
  RuntimeState& state = RuntimeState::Current();
  if (state.main_thread_set && std::this_thread::get_id() != state.main_thread) {
    // Shutdown belongs to the main thread: hand the request over and wait for it there. The
    // main thread suspends events itself, so this thread touches none of its state first.
    if (platform::IsWindow(state.runtime_window)) {
      platform::SendMessage(state.runtime_window, kExitRequestMessage,
                            static_cast<platform::WParam>(code), 0);
    }
    if (!state.shutting_down) state.process_exit(code);
    return;
  }
  ++state.event_suspension;
  if (state.shutting_down) {
    ++state.shutdown_requests;
    return;
  }
  state.shutting_down = true;
  state.idle_callbacks.clear();
  state.form_set.reset();
  if (EndRoutine end = state.end_routine) {
    state.end_routine = nullptr;
    end();
  }
  NotifyLibrariesOfShutdown(state);
  ReleaseExternalCommands();
  for (void* module : state.extra_modules) {
    os::UnloadModule(module);
  }
  state.extra_modules.clear();
  state.extra_module_names.clear();
  state.file_search = {};
  state.heap.ClearStaticRanges();
  DestroyRuntimeWindow(state.runtime_window);
  state.runtime_window = platform::kNullHwnd;
  if (state.sockets_started) CleanupSockets(state);
  if (state.ole_initialised) UninitialiseOle(state);
}

void ExitService(std::int32_t code) {
  RuntimeState& state = RuntimeState::Current();
  Shutdown(code);
  state.process_exit(code);
  // A replaced exit that returns still must not come back into compiled code.
  std::_Exit(code);
}

}  // namespace quillan::runtime
