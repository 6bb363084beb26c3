// The layer's shared state (inside the layer only): the window and class tables, the
// per-thread queues and the installed driver, all behind one lock. Window procedures and
// driver calls run with the lock released, so a procedure may call back into the layer.
#ifndef QUILLAN_PLATFORM_LAYER_STATE_H_
#define QUILLAN_PLATFORM_LAYER_STATE_H_

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/driver.h"
#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/window.h"
#include "platform/window_class.h"

namespace quillan::platform::internal {

struct ClassRecord {
  WindowClass info;
  int window_count = 0;
};

struct WindowRecord {
  Hwnd hwnd = kNullHwnd;
  ClassRecord* window_class = nullptr;
  WindowProc proc = nullptr;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::string text;
  std::string accessible_name;
  Rect rect;  // in the parent's client coordinates, or on the screen for a top-level window
  Hwnd parent = kNullHwnd;
  Hwnd owner = kNullHwnd;
  std::vector<Hwnd> children;  // z-order, top first
  ThreadId thread = 0;
  LongPtr id = 0;
  LongPtr user_data = 0;
  // The class procedure's own storage (a control's state).
  std::unique_ptr<WindowData> data;
  HFont font = kNullFont;
  std::uintptr_t icon = 0;
  HCursor cursor = kNullCursor;  // kNullCursor: the class cursor
  ColorRef text_color = kDefaultColor;
  ColorRef background_color = kDefaultColor;
  bool destroying = false;
};

struct Timer {
  Hwnd hwnd = kNullHwnd;
  std::uintptr_t id = 0;
  std::chrono::milliseconds interval{0};
  std::chrono::steady_clock::time_point due;
};

struct ThreadQueue;

// A message sent from another thread, waiting for its reply.
struct SentMessage {
  Message message;
  ThreadQueue* sender = nullptr;
  LResult result = 0;
  bool done = false;
};

struct ThreadQueue {
  ThreadId id = 0;
  std::deque<Message> posted;
  std::deque<Message> input;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quit_code = 0;
  int handling_sent = 0;  // depth of sent messages from other threads being handled
  std::array<bool, 256> keys_down{};
  Hwnd focus = kNullHwnd;
  Hwnd active = kNullHwnd;
  std::vector<Timer> timers;
  std::condition_variable wake;
};

struct LayerState {
  std::mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<ClassRecord>> classes;  // by lower-case name
  std::uint16_t next_atom = 0xC000;
  std::unordered_map<Hwnd, std::unique_ptr<WindowRecord>> windows;
  std::vector<Hwnd> top_levels;  // z-order, top first
  std::uint32_t next_handle = 0x10000;
  std::unordered_map<ThreadId, ThreadQueue*> queues;
  std::shared_ptr<Driver> driver;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// The one state of the process; never destroyed, so threads ending late still find it.
LayerState& State();

// With the lock held.
WindowRecord* FindWindowLocked(Hwnd hwnd);
// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueueLocked();
std::shared_ptr<Driver> DriverLocked();
// Whether the thread still runs (its queue exists).
bool ThreadAliveLocked(ThreadId thread);
std::uint32_t MessageTimeLocked();
// Takes the window out of the tables: off its parent's (or the top-level) list, its class
// count lowered; windows it owned or parented lose that link; its thread's focus, active
// window and timers forget it. Returns the record, for the caller to release once the lock
// is released (a control's storage may call the layer when it goes).
std::unique_ptr<WindowRecord> RemoveWindowLocked(Hwnd hwnd);
// Queues a posted (or input) message and wakes the thread's waits on the layer. The caller
// then calls WakeDriver once the lock is released, so that a back end waiting in its own
// loop wakes too.
void EnqueueLocked(ThreadQueue& queue, const Message& message, bool input);
// Wakes the back end's loop; called without the lock.
void WakeDriver();
// Runs the messages that other threads sent to this one; returns with the lock held.
void HandleSentMessagesLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue);

// Without the lock held.
void NotifyDriver(Hwnd hwnd, WindowChange change);
std::string LowerAscii(std::string_view text);

}  // namespace quillan::platform::internal

#endif  // QUILLAN_PLATFORM_LAYER_STATE_H_
