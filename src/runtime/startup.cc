/*
 * Sets up the runtime and starts the program. RunProgram records the start directory, calls the
 * start routine and ends through the exit service. The start routine calls InitialiseRuntime
 * (system service 6), which copies the record's words into RuntimeState, records the program
 * directory, creates the message window, marks the main thread, registers the constant pool, sizes
 * the external-command tables, notifies the support libraries and reads the form set.
 * LoadStartWindow depends on that form set.
 */
#include "runtime/startup.h"


#include <cstdint>
#include <string>

#include "platform/message_queue.h"
#include "platform/os/paths.h"
#include "runtime/errors.h"
#include "runtime/library.h"
#include "runtime/runtime_state.h"
#include "runtime/runtime_window.h"

namespace quillan::runtime {

namespace {

// The running executable's path, as a runtime text.
std::string ModulePath() { return os::GbkFromPath(os::ExecutablePath()); }

// OLE has no counterpart on this platform; the step and its flag are kept so that shutdown
// undoes exactly what start-up did.
void InitialiseOle(RuntimeState& state) { state.ole_initialised = true; }

void SetProgramDirectory(RuntimeState& state) {
  std::string path = ModulePath();
  std::size_t slash = os::LastSeparator(path);
  // With no separator the whole path is the file name: "prog" gives directory "" and file name
  // "prog".
  if (slash == std::string::npos) {
    state.program_directory.clear();
    state.program_file_name = path;
  } else {
    state.program_directory = path.substr(0, slash);
    state.program_file_name = path.substr(slash + 1);
  }
  if (state.enter_program_directory && !state.program_directory.empty()) {
    // A directory that cannot be entered leaves the current directory as it was.
    os::ChangeDirectory(os::PathFromGbk(state.program_directory));
  }
}

void SizeExternalCommands(RuntimeState& state, const ProgramRecord& program) {
  // A zero or negative count leaves the four tables untouched.
  if (program.external_command_count <= 0) return;
  auto n = static_cast<std::size_t>(program.external_command_count);
  ExternalCommands& ext = state.external;
  ext.modules.assign(n, nullptr);
  ext.addresses.assign(n, nullptr);
  ext.files.assign(n, "");
  ext.exports.assign(n, "");
  for (std::size_t i = 0; i < n; ++i) {
    // Either name table may be null, and so may an entry; the slot then keeps an empty string,
    // which for a file name means a search of the system libraries.
    if (program.external_files != nullptr && program.external_files[i] != nullptr) {
      ext.files[i] = program.external_files[i];
    }
    if (program.external_exports != nullptr && program.external_exports[i] != nullptr) {
      ext.exports[i] = program.external_exports[i];
    }
  }
}

}  // namespace

void RunProgram(StartRoutine start) {
  RuntimeState& state = RuntimeState::Current();
  std::string path = ModulePath();
  const std::size_t slash = os::LastSeparator(path);
  // Unlike program_directory this keeps the trailing separator: "/opt/app/prog" gives "/opt/app/".
  state.start_directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  start();
  // The exit handler: a normal end.
  ExitService(0);
}

void InitialiseRuntime(const ProgramRecord& program) {
  RuntimeState& state = RuntimeState::Current();
  state.program = &program;
  state.program_kind = program.kind;
  state.program_word1 = program.word1;
  state.program_stamp = program.stamp + 1;
  InitialiseOle(state);
  SetProgramDirectory(state);
  // Created on the initialising thread, which is recorded next as the main thread; Shutdown on
  // other threads sends its exit requests to this window.
  state.runtime_window = CreateRuntimeWindow();
  state.main_thread = std::this_thread::get_id();
  state.main_thread_set = true;
  if (program.constant_pool_size != 0) {
    state.heap.AddStaticRange(program.constant_pool, program.constant_pool_size);
  }
  SizeExternalCommands(state, program);

  std::vector<const LibraryRecord*> libraries;
  // Null records are kept so that state.libraries matches the record's list order and library
  // indexes.
  for (std::int32_t i = 0; i < program.library_count; ++i) {
    const LibraryRecord* record = program.libraries[i];
    if (record != nullptr && record->notify != nullptr) {
      record->notify(kNotifyStartup, reinterpret_cast<std::intptr_t>(&RuntimeCallbackEntry), 0);
    }
    libraries.push_back(record);
  }
  state.libraries = std::move(libraries);
  state.library_words.assign(state.libraries.size(), 0);

  if (program.form_resource_size != 0) {
    // When the reader returns null, form_set is null below and the bad-resource runtime error
    // follows.
    if (state.form_reader != nullptr) {
      state.form_set = state.form_reader(program.form_resource, program.form_resource_size);
    }
    if (state.form_set == nullptr) RuntimeError(kMsgFormResourceBad, 0);
    // Handler offsets in the resource select entries of the record's routine table.
    state.form_set->ResolveHandlers(program);
  }
}

// A later registration replaces an earlier one; Shutdown clears the field before calling it, so it
// runs at most once.
void RegisterEndRoutine(EndRoutine routine) { RuntimeState::Current().end_routine = routine; }

void LoadStartWindow(std::uint32_t window_id) {
  RuntimeState& state = RuntimeState::Current();
  // Fails both when no form set was read and when LoadWindow reports failure.
  if (state.form_set == nullptr || !state.form_set->LoadWindow(window_id)) {
    RuntimeError(kMsgStartWindowFailed, 0);
  }
}

}  // namespace quillan::runtime
