#include "app/scheme_session.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

#include "app/program.h"
#include "app/scheme.h"
#include "runtime/heap.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"
#include "ui/window_form_set.h"

namespace quillan::app {

namespace {

std::atomic<std::size_t> block_limit{runtime::Heap::kDefaultMaxBlock};

// Thrown by the session runtime's process exit: the runtime has shut down after an error.
struct RuntimeEnded {};

// One runtime of the program on the calling thread, for the scheme only.
class Session {
 public:
  Session() : state_(runtime::RuntimeState::kThisThreadOnly) {
    state_.enter_program_directory = false;
    state_.form_reader = &ui::WindowFormSet::Read;
    state_.message_box = [this](const char* text, const char*, std::uint32_t) {
      // The report is kept for the caller; when memory is what ran out, it may not fit, and
      // the error goes on without it.
      try {
        report_ = text;
      } catch (const std::bad_alloc&) {
        report_.clear();
      }
      return 1;  // OK
    };
    state_.process_exit = [this](int) {
      ended_ = true;
      throw RuntimeEnded{};
    };
    state_.heap.set_max_block(block_limit.load());
    runtime::InitialiseRuntime(QuillanProgram());
  }
  ~Session() {
    if (!ended_) runtime::Shutdown(0);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the routines; a runtime error becomes a SchemeError, after which this session is
  // over.
  std::string Run(const std::function<std::string()>& routines) {
    state_.heap.set_max_block(block_limit.load());
    const runtime::Heap::Refusal before = state_.heap.LastRefusal();
    try {
      return routines();
    } catch (const RuntimeEnded&) {
      const runtime::Heap::Refusal refusal = state_.heap.LastRefusal();
      if (refusal.count != before.count) throw AllocationFailure(refusal);
      throw SchemeError(SchemeError::Kind::kRuntimeError,
                        "the scheme's runtime stopped on a runtime error", report_);
    }
  }

  bool ended() const { return ended_; }

  static SchemeError AllocationFailure(const runtime::Heap::Refusal& refusal) {
    const std::string size = std::to_string(refusal.size);
    if (refusal.over_limit) {
      return SchemeError(SchemeError::Kind::kTooLarge,
                         "the text is too long for the tool: a value of " + size +
                             " bytes would exceed the runtime's block limit (2 GiB)");
    }
    return SchemeError(SchemeError::Kind::kOutOfMemory,
                       "out of memory: a block of " + size + " bytes could not be had");
  }

 private:
  runtime::RuntimeState state_;
  std::string report_;
  bool ended_ = false;
};

// The thread that owns the shared session and runs the callers' routines one after another.
// A runtime belongs to the thread that started it (its window, its exit path), so the
// callers hand their work over rather than take the runtime in turn.
class SchemeThread {
 public:
  static SchemeThread& Instance() {
    // Never destroyed: the thread may still be waiting for work when the process ends, and
    // the session's shutdown must not run after the libraries' own statics are gone.
    static SchemeThread* const instance = new SchemeThread;
    return *instance;
  }

  std::string Run(const std::function<std::string()>& routines) {
    Job job;
    job.routines = &routines;
    std::unique_lock lock(mutex_);
    jobs_.push_back(&job);
    work_.notify_one();
    finished_.wait(lock, [&] { return job.done; });
    if (job.error) std::rethrow_exception(job.error);
    return std::move(job.result);
  }

 private:
  struct Job {
    const std::function<std::string()>* routines = nullptr;
    std::string result;
    std::exception_ptr error;
    bool done = false;
  };

  SchemeThread() { std::thread([this] { Serve(); }).detach(); }

  void Serve() {
    std::unique_ptr<Session> session;
    for (;;) {
      Job* job;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [&] { return !jobs_.empty(); });
        job = jobs_.front();
        jobs_.pop_front();
      }
      try {
        if (session == nullptr) session = std::make_unique<Session>();
        job->result = session->Run(*job->routines);
      } catch (const RuntimeEnded&) {
        // The runtime could not even start.
        job->error = std::make_exception_ptr(SchemeError(
            SchemeError::Kind::kRuntimeError, "the scheme's runtime could not start"));
      } catch (const std::bad_alloc&) {
        job->error = std::make_exception_ptr(
            SchemeError(SchemeError::Kind::kOutOfMemory, "out of memory"));
      } catch (...) {
        job->error = std::current_exception();
      }
      if (session != nullptr && session->ended()) session.reset();
      {
        const std::lock_guard lock(mutex_);
        job->done = true;
      }
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::deque<Job*> jobs_;
};

// The tool's own runtime, when it runs on this thread: the routines then run in it, as the
// tool's event procedure runs them, instead of beside it.
bool ToolRuntimeRunsHere() {
  const runtime::RuntimeState* state = runtime::RuntimeState::CurrentOrNull();
  // Only the thread that started a runtime looks further into it.
  return state != nullptr && state->main_thread_set &&
         state->main_thread == std::this_thread::get_id() &&
         state->program == &QuillanProgram() && !state->shutting_down;
}

}  // namespace

std::string RunInSchemeRuntime(const std::function<std::string()>& routines) {
  if (!ToolRuntimeRunsHere()) return SchemeThread::Instance().Run(routines);
  try {
    return routines();
  } catch (const std::bad_alloc&) {
    throw SchemeError(SchemeError::Kind::kOutOfMemory, "out of memory");
  }
}

void SetSchemeBlockLimitForTesting(std::size_t max_block) { block_limit.store(max_block); }

}  // namespace quillan::app
