/*
 * Holds the window layer's process-wide state and per-thread message queues; functions ending in
 * Locked expect the caller to hold State().mutex. CurrentQueueLocked creates each thread's queue
 * lazily and stores it in a thread_local QueueHolder. When the thread ends, that holder's
 * destructor releases waiting senders, removes the thread's windows and reports them to the
 * driver. Sent messages run their window procs with the lock released.
 */
#include "platform/layer_state.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/controls/standard_controls.h"
#include "platform/headless/headless_driver.h"

namespace quillan::platform::internal {
namespace {

// Pre-incremented, so the first queue gets id 1.
std::atomic<ThreadId> next_thread_id{0};

// Owns the calling thread's queue. When the thread ends, whoever waits for a reply from it
// gets 0 and the thread's windows go away with it, as they do in Win32.
class QueueHolder {
 public:
  ThreadQueue* queue() { return queue_.get(); }
  void Set(std::unique_ptr<ThreadQueue> queue) { queue_ = std::move(queue); }

  ~QueueHolder() {
    if (!queue_) return;
    LayerState& state = State();
    std::vector<Hwnd> gone;
    std::vector<std::unique_ptr<WindowRecord>> records;
    std::shared_ptr<Driver> driver;
    {
      std::lock_guard lock(state.mutex);
      for (const std::shared_ptr<SentMessage>& sent : queue_->sent) {
        sent->done = true;
        sent->sender->wake.notify_all();
      }
      for (const auto& [hwnd, window] : state.windows) {
        if (window->thread == queue_->id) gone.push_back(hwnd);
      }
      // Windows are collected first and removed afterwards, because RemoveWindowLocked erases from
      // state.windows, which the loop above iterates.
      for (Hwnd hwnd : gone) records.push_back(RemoveWindowLocked(hwnd));
      // Once this entry is erased, ThreadAliveLocked reports the thread as gone.
      state.queues.erase(queue_->id);
      driver = state.driver;
    }
    // The windows' own storage goes without the lock: a control's may call the layer.
    records.clear();
    if (driver) {
      for (Hwnd hwnd : gone) driver->OnWindowChanged(hwnd, WindowChange::kDestroyed);
    }
  }

 private:
  std::unique_ptr<ThreadQueue> queue_;
};

thread_local QueueHolder queue_holder;

void Unlink(std::vector<Hwnd>& list, Hwnd hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

}  // namespace

LayerState& State() {
  // Allocated once and never deleted, so it stays usable while thread-local and static objects are
  // destroyed at exit.
  static LayerState* const state = [] {
    auto* built = new LayerState;
    AddStandardControlClasses(*built);
    return built;
  }();
  return *state;
}

WindowRecord* FindWindowLocked(Hwnd hwnd) {
  auto it = State().windows.find(hwnd);
  return it == State().windows.end() ? nullptr : it->second.get();
}

ThreadQueue& CurrentQueueLocked() {
  if (ThreadQueue* queue = queue_holder.queue()) return *queue;
  auto queue = std::make_unique<ThreadQueue>();
  queue->id = ++next_thread_id;
  State().queues[queue->id] = queue.get();
  queue_holder.Set(std::move(queue));
  return *queue_holder.queue();
}

std::shared_ptr<Driver> DriverLocked() {
  LayerState& state = State();
  if (!state.driver) state.driver = std::make_shared<headless::HeadlessDriver>();
  return state.driver;
}

bool ThreadAliveLocked(ThreadId thread) { return State().queues.contains(thread); }

// Milliseconds since state.start, cut to 32 bits: the value wraps after 2^32 ms, about 49.7 days.
std::uint32_t MessageTimeLocked() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - State().start)
                                        .count());
}

std::unique_ptr<WindowRecord> RemoveWindowLocked(Hwnd hwnd) {
  LayerState& state = State();
  auto it = state.windows.find(hwnd);
  if (it == state.windows.end()) return nullptr;
  WindowRecord& window = *it->second;
  // A window whose parent is not found is taken to be on the top-level list.
  if (WindowRecord* parent = FindWindowLocked(window.parent)) {
    Unlink(parent->children, hwnd);
  } else {
    Unlink(state.top_levels, hwnd);
  }
  // Children are not destroyed: each one still known becomes top-level with a null parent.
  for (Hwnd child : window.children) {
    if (WindowRecord* orphan = FindWindowLocked(child)) {
      orphan->parent = kNullHwnd;
      state.top_levels.push_back(child);
    }
  }
  for (const auto& [other_hwnd, other] : state.windows) {
    if (other->owner == hwnd) other->owner = kNullHwnd;
  }
  if (auto queue = state.queues.find(window.thread); queue != state.queues.end()) {
    ThreadQueue& owner = *queue->second;
    if (owner.focus == hwnd) owner.focus = kNullHwnd;
    if (owner.active == hwnd) owner.active = kNullHwnd;
    std::erase_if(owner.timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
  }
  --window.window_class->window_count;
  // Returned rather than destroyed, so the caller can let it go after dropping the mutex.
  std::unique_ptr<WindowRecord> record = std::move(it->second);
  state.windows.erase(it);
  return record;
}

void EnqueueLocked(ThreadQueue& queue, const Message& message, bool input) {
  (input ? queue.input : queue.posted).push_back(message);
  queue.wake.notify_all();
}

void WakeDriver() {
  std::shared_ptr<Driver> driver;
  {
    std::lock_guard lock(State().mutex);
    driver = DriverLocked();
  }
  driver->WakeUp();
}

void HandleSentMessagesLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
  while (!queue.sent.empty()) {
    std::shared_ptr<SentMessage> sent = std::move(queue.sent.front());
    queue.sent.pop_front();
    const Message& message = sent->message;
    WindowRecord* window = FindWindowLocked(message.hwnd);
    LResult result = 0;
    if (window != nullptr) {
      // The proc is copied while locked, because the record may be removed once the lock is
      // released.
      WindowProc proc = window->proc;
      ++queue.handling_sent;
      lock.unlock();
      // Called without the lock, so the proc may call back into the layer. The loop rechecks
      // queue.sent after relocking, catching messages that arrived meanwhile.
      result = proc(message.hwnd, message.message, message.wparam, message.lparam);
      lock.lock();
      --queue.handling_sent;
    }
    // A window gone by the time its message is handled answers 0.
    sent->result = result;
    sent->done = true;
    sent->sender->wake.notify_all();
  }
}

void NotifyDriver(Hwnd hwnd, WindowChange change) {
  std::shared_ptr<Driver> driver;
  {
    std::lock_guard lock(State().mutex);
    driver = DriverLocked();
  }
  driver->OnWindowChanged(hwnd, change);
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only ASCII A to Z change; other bytes, including those of multibyte UTF-8, stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace quillan::platform::internal
