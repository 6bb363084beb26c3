/*
 * Implements the per-thread queue on the shared layer state: each call takes the layer lock, finds
 * or makes the calling thread's queue and reads or changes it. Retrieval polls the driver without
 * blocking, runs messages other threads sent, then searches posted messages, input, the quit flag
 * and due timers in that order, and waits in the driver or on the queue's condition variable when
 * nothing matches. Posting appends under the lock and wakes the driver once the lock is released.
 * A cross-thread send queues a shared record on the owner thread and waits for its done flag,
 * handling sends to itself meanwhile.
 */
#include "platform/message_queue.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include "platform/layer_state.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"

namespace quillan::platform {
namespace {

using internal::State;
using internal::ThreadQueue;

// A null hwnd matches every message, thread messages included; filter 0..0 passes every number,
// otherwise the range is inclusive, so 0x100..0x109 takes key messages only.
bool Matches(const Message& message, Hwnd hwnd, std::uint32_t filter_min,
             std::uint32_t filter_max) {
  if (hwnd != kNullHwnd && message.hwnd != hwnd) return false;
  if (filter_min == 0 && filter_max == 0) return true;
  return message.message >= filter_min && message.message <= filter_max;
}

// Other messages, and virtual keys of 256 or more, leave the table untouched.
void TrackKeyState(ThreadQueue& queue, const Message& message) {
  bool down = message.message == kWmKeyDown || message.message == kWmSysKeyDown;
  bool up = message.message == kWmKeyUp || message.message == kWmSysKeyUp;
  if ((down || up) && message.wparam < queue.keys_down.size()) {
    queue.keys_down[message.wparam] = down;
  }
}

// A due timer whose message passes the filter, made into WM_TIMER.
bool TakeTimerLocked(ThreadQueue& queue, Message* message, Hwnd hwnd, std::uint32_t filter_min,
                     std::uint32_t filter_max, bool remove) {
  auto now = std::chrono::steady_clock::now();
  // The first due timer in list order that passes the filter wins, not the one overdue longest.
  for (internal::Timer& timer : queue.timers) {
    if (timer.due > now) continue;
    Message candidate{timer.hwnd, kWmTimer, timer.id, 0, internal::MessageTimeLocked(), {}};
    if (!Matches(candidate, hwnd, filter_min, filter_max)) continue;
    *message = candidate;
    // Only a removing take reschedules, to one interval after now rather than after the old due
    // time, so missed periods are not delivered as a burst; a peek leaves the timer due.
    if (remove) timer.due = now + timer.interval;
    return true;
  }
  return false;
}

// Looks through posted messages, then input, then the quit flag, then the timers.
bool TakeLocked(ThreadQueue& queue, Message* message, Hwnd hwnd, std::uint32_t filter_min,
                std::uint32_t filter_max, bool remove) {
  // Posted messages are searched before input, each from the front, so the oldest matching message
  // wins even past non-matching ones.
  for (bool input : {false, true}) {
    std::deque<Message>& list = input ? queue.input : queue.posted;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (!Matches(*it, hwnd, filter_min, filter_max)) continue;
      *message = *it;
      if (remove) {
        list.erase(it);
        // Key state changes only when input is removed, so a peek does not alter what GetKeyState
        // reports.
        if (input) TrackKeyState(queue, *message);
      }
      return true;
    }
  }
  // The quit message ignores hwnd and filter but comes only after every matching posted and input
  // message; removing it clears the flag, so each PostQuitMessage yields one.
  if (queue.quit) {
    *message = Message{
        kNullHwnd, kWmQuit, static_cast<WParam>(queue.quit_code), 0, internal::MessageTimeLocked(),
        {}};
    if (remove) queue.quit = false;
    return true;
  }
  return TakeTimerLocked(queue, message, hwnd, filter_min, filter_max, remove);
}

// Gives the back end a chance to turn its native events into input, without blocking.
void PollDriver() {
  std::shared_ptr<Driver> driver;
  {
    std::lock_guard lock(State().mutex);
    // Copied under the lock and called without it, as driver calls must be; the shared_ptr keeps
    // this driver alive for the call.
    driver = internal::DriverLocked();
  }
  driver->ProcessEvents(/*timeout_ms=*/0);
}

bool HasWaitingLocked(const ThreadQueue& queue) {
  return !queue.posted.empty() || !queue.input.empty() || queue.quit || !queue.sent.empty();
}

// Milliseconds until the thread's next timer is due (0 when one is), -1 without timers.
int MillisecondsToNextTimerLocked(const ThreadQueue& queue) {
  // Example: a timer due in 2.3 ms gives 3, rounded up so the wait does not end just before it is
  // due; an overdue one gives 0; the clamp keeps the count within an int.
  if (queue.timers.empty()) return -1;
  auto next = std::min_element(
                  queue.timers.begin(), queue.timers.end(),
                  [](const internal::Timer& a, const internal::Timer& b) { return a.due < b.due; })
                  ->due;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
}

// Blocks until something arrives for the thread or its next timer is due. A back end with its
// own event loop on this thread waits in that loop (woken through Driver::WakeUp); otherwise
// the queue's condition variable is used.
void WaitLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
  std::shared_ptr<Driver> driver = internal::DriverLocked();
  int timeout_ms = MillisecondsToNextTimerLocked(queue);
  // A timer is already due, so the caller's loop takes it without waiting.
  if (timeout_ms == 0) return;
  lock.unlock();
  // The driver gets the timer timeout, -1 when the thread has no timers; a true result means it
  // waited in its own loop, and the caller re-checks the queue.
  bool pumped = driver->ProcessEvents(timeout_ms);
  lock.lock();
  if (pumped) return;
  // The predicate is checked before sleeping, so a notify that came while the lock was released is
  // not lost, and spurious wakeups sleep again.
  auto ready = [&queue] { return HasWaitingLocked(queue); };
  if (timeout_ms < 0) {
    queue.wake.wait(lock, ready);
  } else {
    queue.wake.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
  }
}

// The character a key press makes, 0 for none. A US keyboard layout.
unsigned char CharacterOf(std::uint32_t key, bool shift, bool control) {
  if (key >= 'A' && key <= 'Z') {
    // Example: Ctrl+C gives 'C' - 'A' + 1 = 3; without shift 'A' becomes 'a'.
    if (control) return static_cast<unsigned char>(key - 'A' + 1);
    return static_cast<unsigned char>(shift ? key : key - 'A' + 'a');
  }
  if (key >= '0' && key <= '9') {
    if (control) return 0;
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    // Indexed by the digit: shift with '2' gives '@'.
    return static_cast<unsigned char>(shift ? kShiftedDigits[key - '0'] : key);
  }
  switch (key) {
    case kVkSpace:
      return ' ';
    case kVkReturn:
      return '\r';
    case kVkTab:
      return '\t';
    case kVkBack:
      return 0x08;
    case kVkEscape:
      return 0x1B;
    default:
      return 0;
  }
}

}  // namespace

ThreadId GetCurrentThreadId() {
  std::lock_guard lock(State().mutex);
  // Makes the queue if needed, so the thread can be posted to afterwards.
  return internal::CurrentQueueLocked().id;
}

bool PeekMessage(Message* message, Hwnd hwnd, std::uint32_t filter_min, std::uint32_t filter_max,
                 std::uint32_t remove) {
  PollDriver();
  std::unique_lock lock(State().mutex);
  ThreadQueue& queue = internal::CurrentQueueLocked();
  // Sent messages run before the lookup even if nothing passes the filter; a peek never waits.
  internal::HandleSentMessagesLocked(lock, queue);
  return TakeLocked(queue, message, hwnd, filter_min, filter_max, (remove & kPmRemove) != 0);
}

int GetMessage(Message* message, Hwnd hwnd, std::uint32_t filter_min, std::uint32_t filter_max) {
  PollDriver();
  std::unique_lock lock(State().mutex);
  if (hwnd != kNullHwnd && internal::FindWindowLocked(hwnd) == nullptr) return -1;
  ThreadQueue& queue = internal::CurrentQueueLocked();
  // Loops because a wakeup may bring nothing that passes the filter, such as a send, a
  // non-matching message or a timer for another window.
  for (;;) {
    internal::HandleSentMessagesLocked(lock, queue);
    if (TakeLocked(queue, message, hwnd, filter_min, filter_max, /*remove=*/true)) break;
    WaitLocked(lock, queue);
  }
  return message->message == kWmQuit ? 0 : 1;
}

bool WaitMessage() {
  PollDriver();
  std::unique_lock lock(State().mutex);
  ThreadQueue& queue = internal::CurrentQueueLocked();
  for (;;) {
    internal::HandleSentMessagesLocked(lock, queue);
    // Any posted message, input or quit ends the wait whatever window it targets, and nothing is
    // removed.
    if (!queue.posted.empty() || !queue.input.empty() || queue.quit) return true;
    WaitLocked(lock, queue);
  }
}

bool TranslateMessage(const Message& message) {
  bool system = message.message == kWmSysKeyDown;
  if (message.message != kWmKeyDown && !system) return false;
  // The back end already delivered this key's character.
  if ((message.lparam & kKeyCharDelivered) != 0) return false;
  std::lock_guard lock(State().mutex);
  ThreadQueue& queue = internal::CurrentQueueLocked();
  // Shift and control come from the thread's key table, the state as of the last input message
  // removed.
  unsigned char character = CharacterOf(static_cast<std::uint32_t>(message.wparam),
                                        queue.keys_down[kVkShift], queue.keys_down[kVkControl]);
  if (character == 0) return false;
  // Placed first, so that the character comes between the key's down and up messages.
  queue.posted.push_front(Message{message.hwnd, system ? kWmSysChar : kWmChar, character,
                                  message.lparam, message.time, message.pt});
  return true;
}

LResult DispatchMessage(const Message& message) {
  WindowProc proc;
  {
    std::lock_guard lock(State().mutex);
    internal::WindowRecord* window = internal::FindWindowLocked(message.hwnd);
    // A handle with no window record gives 0 and calls nothing.
    if (window == nullptr) return 0;
    proc = window->proc;
  }
  return proc(message.hwnd, message.message, message.wparam, message.lparam);
}

bool PostMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  {
    std::lock_guard lock(State().mutex);
    ThreadQueue* queue;
    if (hwnd == kNullHwnd) {
      queue = &internal::CurrentQueueLocked();
    } else {
      internal::WindowRecord* window = internal::FindWindowLocked(hwnd);
      if (window == nullptr) return false;
      // The message goes to the window's owning thread, not the caller's; a thread whose queue is
      // gone cannot be posted to.
      auto it = State().queues.find(window->thread);
      if (it == State().queues.end()) return false;
      queue = it->second;
    }
    internal::EnqueueLocked(
        *queue, Message{hwnd, message, wparam, lparam, internal::MessageTimeLocked(), {}},
        /*input=*/false);
  }
  // Called after the lock is released, as EnqueueLocked requires.
  internal::WakeDriver();
  return true;
}

bool PostThreadMessage(ThreadId thread, std::uint32_t message, WParam wparam, LParam lparam) {
  {
    std::lock_guard lock(State().mutex);
    auto it = State().queues.find(thread);
    if (it == State().queues.end()) return false;
    internal::EnqueueLocked(
        *it->second, Message{kNullHwnd, message, wparam, lparam, internal::MessageTimeLocked(), {}},
        /*input=*/false);
  }
  internal::WakeDriver();
  return true;
}

void PostQuitMessage(int exit_code) {
  {
    std::lock_guard lock(State().mutex);
    ThreadQueue& queue = internal::CurrentQueueLocked();
    queue.quit = true;
    // A second call before the quit message is retrieved overwrites the exit code.
    queue.quit_code = exit_code;
    queue.wake.notify_all();
  }
  internal::WakeDriver();
}

LResult SendMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  std::unique_lock lock(State().mutex);
  internal::WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return 0;
  ThreadQueue& self = internal::CurrentQueueLocked();
  // Same thread: a direct call with the lock released, so the procedure may reenter the layer.
  if (window->thread == self.id) {
    WindowProc proc = window->proc;
    lock.unlock();
    return proc(hwnd, message, wparam, lparam);
  }
  auto owner = State().queues.find(window->thread);
  if (owner == State().queues.end()) return 0;
  // Shared by sender and target queue, so the record stays valid whichever side lets go first.
  auto sent = std::make_shared<internal::SentMessage>();
  sent->message = Message{hwnd, message, wparam, lparam, internal::MessageTimeLocked(), {}};
  sent->sender = &self;
  owner->second->sent.push_back(sent);
  // The target may wait on its condition variable or in the driver's loop, so both are woken, the
  // driver without the lock.
  owner->second->wake.notify_all();
  std::shared_ptr<Driver> driver = internal::DriverLocked();
  lock.unlock();
  driver->WakeUp();
  lock.lock();
  for (;;) {
    // Messages sent to this thread meanwhile are handled, or a thread that sends back to us
    // while handling ours would wait for us forever.
    internal::HandleSentMessagesLocked(lock, self);
    if (sent->done) return sent->result;
    // Also wakes for new messages sent to this thread, which the next pass handles before checking
    // the reply again.
    self.wake.wait(lock, [&] { return sent->done || !self.sent.empty(); });
  }
}

bool InSendMessage() {
  std::lock_guard lock(State().mutex);
  // A depth counter, so this stays true through nested sends.
  return internal::CurrentQueueLocked().handling_sent > 0;
}

std::int16_t GetKeyState(std::uint32_t virtual_key) {
  std::lock_guard lock(State().mutex);
  ThreadQueue& queue = internal::CurrentQueueLocked();
  // Keys out of range read as up; down returns 0x8000 as int16, which is negative, so callers test
  // for less than 0.
  if (virtual_key >= queue.keys_down.size() || !queue.keys_down[virtual_key]) return 0;
  return static_cast<std::int16_t>(0x8000);
}

}  // namespace quillan::platform
