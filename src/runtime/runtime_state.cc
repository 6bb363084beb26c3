#include "runtime/runtime_state.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace quillan::runtime {

namespace {

// The pointer through which every service finds the process's runtime. A new state (a
// test's own) hides the previous one until it is destroyed. Atomic because threads that
// have a runtime of their own still look at it.
std::atomic<RuntimeState*> current_state{nullptr};
// A thread's own runtime, which takes precedence over the process's on that thread.
thread_local RuntimeState* thread_state = nullptr;

void EndProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

RuntimeState::RuntimeState() {
  process_exit = EndProcess;
  previous_ = current_state.exchange(this);
}

RuntimeState::RuntimeState(ThisThreadOnly) : this_thread_only_(true) {
  process_exit = EndProcess;
  previous_ = thread_state;
  thread_state = this;
}

RuntimeState::~RuntimeState() {
  if (this_thread_only_) {
    if (thread_state == this) thread_state = previous_;
    return;
  }
  RuntimeState* self = this;
  current_state.compare_exchange_strong(self, previous_);
}

RuntimeState& RuntimeState::Current() {
  RuntimeState* state = CurrentOrNull();
  if (state == nullptr) {
    std::fputs("quillan: runtime service used without a runtime\n", stderr);
    std::abort();
  }
  return *state;
}

RuntimeState* RuntimeState::CurrentOrNull() {
  return thread_state != nullptr ? thread_state : current_state.load(std::memory_order_acquire);
}

}  // namespace quillan::runtime
