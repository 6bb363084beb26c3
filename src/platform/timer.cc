/*
 * Keeps per-thread timer lists in the layer's shared state under its mutex: SetTimer adds or
 * replaces an entry keyed by window and id with its next due time, and KillTimer removes the
 * matching entries from the calling thread's queue.
 */
#include "platform/timer.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/layer_state.h"

namespace quillan::platform {

std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t elapse_ms) {
  if (id == 0) return 0;
  std::lock_guard lock(internal::State().mutex);
  internal::WindowRecord* window = internal::FindWindowLocked(hwnd);
  internal::ThreadQueue& queue = internal::CurrentQueueLocked();
  // Timers live in the queue of the window's own thread, so only that thread may set them.
  if (window == nullptr || window->thread != queue.id) return 0;
  auto interval = std::chrono::milliseconds(std::max<std::uint32_t>(elapse_ms, 1));
  internal::Timer timer{hwnd, id, interval, std::chrono::steady_clock::now() + interval};
  auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
                         [&](const internal::Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // Setting an existing id again restarts it, with the new interval and due time replacing the old
  // ones.
  if (it == queue.timers.end()) {
    queue.timers.push_back(timer);
  } else {
    *it = timer;
  }
  return id;
}

bool KillTimer(Hwnd hwnd, std::uintptr_t id) {
  std::lock_guard lock(internal::State().mutex);
  internal::ThreadQueue& queue = internal::CurrentQueueLocked();
  return std::erase_if(queue.timers,
                       [&](const internal::Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

}  // namespace quillan::platform
