// Start-up, the message loop and shutdown of the runtime.
//
// A process runs a program as: RuntimeState state; state.form_reader = ...;
// RunProgram(start routine); the start routine calls
// Services().system_service(kSysInitialise, &record), registers its end routine, loads
// the start window and runs the message loop. Ending goes through the exit service.
#ifndef QUILLAN_RUNTIME_STARTUP_H_
#define QUILLAN_RUNTIME_STARTUP_H_

#include <cstdint>

#include "platform/types.h"
#include "runtime/program_record.h"

namespace quillan::runtime {

// Message number of an exit requested from another thread (wParam: the exit code), sent to
// the runtime message window.
inline constexpr std::uint32_t kExitRequestMessage = 0x83E7;

// The process's life after the runtime state exists: records the program directory, calls
// the start routine and then the exit handler (shutdown with 0), ends the process through
// RuntimeState::process_exit with 0.
[[noreturn]] void RunProgram(StartRoutine start);

// Runtime initialisation from the program record (system service 6).
void InitialiseRuntime(const ProgramRecord& program);
void RegisterEndRoutine(EndRoutine routine);
// Creates the start window; a runtime error when it is not in the form set or fails.
void LoadStartWindow(std::uint32_t window_id);
// Runs the message loop until the last loaded window is gone.
void RunMessageLoop();
// Called by the window framework when a loaded window was destroyed: posts the quit
// message once no loaded window is open and the loop has started.
void LoadedWindowDestroyed();
// Processes the waiting messages (until none is waiting or the next one is the quit message).
void ProcessWaitingMessages();
// Registers an idle callback of a component; it runs while `window` is a window.
void AddIdleCallback(platform::Hwnd window, void (*callback)(void*), void* data);

// The shutdown sequence for exit code `code`; on another thread than the main thread it
// hands the exit to the main thread instead.
void Shutdown(std::int32_t code);
// The exit service: shutdown, then the end of the process with `code`.
[[noreturn]] void ExitService(std::int32_t code);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_STARTUP_H_
