// RuntimeState: the runtime object. Every service reaches it through RuntimeState::Current();
// nothing else in the runtime holds process-wide state.
//
// The process entry (or a test) constructs one; it becomes current for the process until it
// is destroyed. A runtime that serves one thread of a process that may run another runtime
// (the tool's scheme run for an embedder) is made current for its own thread only.
// Ending the process goes through `process_exit`, which a test can replace (for instance
// with a function that throws) to observe the exit code and the order of events.
#ifndef QUILLAN_RUNTIME_RUNTIME_STATE_H_
#define QUILLAN_RUNTIME_RUNTIME_STATE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"
#include "runtime/form_set.h"
#include "runtime/heap.h"
#include "runtime/library.h"
#include "runtime/program_record.h"

namespace quillan::runtime {

// Called with (data) while the message loop is idle, for as long as `window` is a window.
using IdleFunction = void (*)(void* data);
struct IdleCallback {
  platform::Hwnd window = platform::kNullHwnd;
  IdleFunction callback = nullptr;
  void* data = nullptr;
};

// An error handler routine of the program: (error code, message); non-zero suppresses the
// message box.
using ErrorHandler = std::int32_t (*)(std::int32_t code, const char* message);

// Shows a message box: (text, caption, style) -> the platform's button id.
using MessageBoxFunction =
    std::function<int(const char* text, const char* caption, std::uint32_t style)>;

// The external-library command tables (one entry per declared command).
struct ExternalCommands {
  std::vector<void*> modules;    // loaded module handles, null until loaded
  std::vector<void*> addresses;  // resolved routines, null until resolved
  std::vector<std::string> files;
  std::vector<std::string> exports;
};

// State of the file-search system service.
struct FileSearch {
  bool open = false;
  std::string directory;  // with a trailing '/' when not empty
  std::string pattern;    // the name part, with * and ? wildcards
  std::uint32_t attribute_mask = 0;
  std::vector<std::string> entries;
  std::size_t next = 0;
};

class RuntimeState {
 public:
  struct ThisThreadOnly {};
  static constexpr ThisThreadOnly kThisThreadOnly{};

  // Current for the whole process.
  RuntimeState();
  // Current for the constructing thread only, which must also destroy it; other threads go on
  // seeing the process's current runtime.
  explicit RuntimeState(ThisThreadOnly);
  ~RuntimeState();
  RuntimeState(const RuntimeState&) = delete;
  RuntimeState& operator=(const RuntimeState&) = delete;

  // The calling thread's own runtime if it has one, else the process's.
  static RuntimeState& Current();
  static RuntimeState* CurrentOrNull();

  Heap heap;

  // Program record words 0, 1 and 2 (+1), and the record itself.
  const ProgramRecord* program = nullptr;
  std::uint32_t program_kind = 0;
  std::uint32_t program_word1 = 0;
  std::uint32_t program_stamp = 0;

  bool ole_initialised = false;
  bool sockets_started = false;
  // Whether start-up moves into the program's directory. A runtime that runs routines for
  // a host program (quillan-cli, an embedder) leaves the host's working directory alone.
  bool enter_program_directory = true;
  // The running executable's directory (without a trailing '/') and file name.
  std::string program_directory;
  std::string program_file_name;
  // The directory computed when the process started (with a trailing '/').
  std::string start_directory;
  // Searched first for external-library files when not empty.
  std::string extra_library_directory;

  std::thread::id main_thread;
  bool main_thread_set = false;

  ExternalCommands external;
  // Library files loaded on request besides the external-command modules.
  std::vector<void*> extra_modules;
  std::vector<std::string> extra_module_names;

  // Support libraries in list order and a per-library word each (0 at start).
  std::vector<const LibraryRecord*> libraries;
  std::vector<std::intptr_t> library_words;

  // The callback that the special functions library keeps from its start-up notice.
  RuntimeCallback special_functions_callback = nullptr;

  FormSetReader form_reader = nullptr;
  std::unique_ptr<FormSet> form_set;

  EndRoutine end_routine = nullptr;
  // The hidden runtime message window (exit requests from other threads arrive there).
  platform::Hwnd runtime_window = platform::kNullHwnd;

  bool loop_started = false;
  bool shutting_down = false;
  // While above 0 no event reaches compiled code.
  std::int32_t event_suspension = 0;
  std::int32_t shutdown_requests = 0;
  std::vector<IdleCallback> idle_callbacks;

  ErrorHandler error_handler = nullptr;
  bool in_error_handler = false;

  FileSearch file_search;

  // Replaceable ends of the process. `process_exit` must not return (the default flushes
  // the standard streams and ends the process); `message_box` defaults to the platform's
  // message box when empty.
  std::function<void(int)> process_exit;
  MessageBoxFunction message_box;

 private:
  RuntimeState* previous_ = nullptr;
  bool this_thread_only_ = false;
};

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_RUNTIME_STATE_H_
