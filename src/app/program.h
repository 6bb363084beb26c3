// The compiled program's record (routines, constant pool, form resource, support libraries)
// and a way to run its routines in a runtime without a window.
#ifndef QUILLAN_APP_PROGRAM_H_
#define QUILLAN_APP_PROGRAM_H_

#include <string>

#include "runtime/program_record.h"
#include "runtime/runtime_state.h"

namespace quillan::app {

// Index of the crypto library in the program's library list (core, crypto, extended UI,
// special functions).
inline constexpr int kCryptoLibraryIndex = 1;

const runtime::ProgramRecord& QuillanProgram();

// The start routine of the program: initialises the runtime from the program record,
// registers the end routine, loads the main window and runs the message loop.
std::int32_t StartProgram();

// Brings a runtime up from the program record without loading a window, and shuts it down
// again (libraries notified with code 6) when it goes out of scope. A runtime error inside
// reports its message on standard error and ends the process with exit code -1.
class HeadlessProgram {
 public:
  HeadlessProgram();
  ~HeadlessProgram();
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  runtime::RuntimeState& state() { return state_; }

 private:
  std::string working_directory_;
  runtime::RuntimeState state_;
};

}  // namespace quillan::app

#endif  // QUILLAN_APP_PROGRAM_H_
