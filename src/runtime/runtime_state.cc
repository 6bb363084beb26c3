#include "runtime/runtime_state.h"

#include <cstdio>
#include <cstdlib>

namespace quillan::runtime {

namespace {

// The single pointer through which every service finds the runtime. A new state (a test's
// own) hides the previous one until it is destroyed.
RuntimeState* current_state = nullptr;

void EndProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

RuntimeState::RuntimeState() {
  process_exit = EndProcess;
  previous_ = current_state;
  current_state = this;
}

RuntimeState::~RuntimeState() {
  if (current_state == this) current_state = previous_;
}

RuntimeState& RuntimeState::Current() {
  if (current_state == nullptr) {
    std::fputs("quillan: runtime service used without a runtime\n", stderr);
    std::abort();
  }
  return *current_state;
}

RuntimeState* RuntimeState::CurrentOrNull() { return current_state; }

}  // namespace quillan::runtime
