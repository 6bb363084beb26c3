/*
 * Keeps the installed driver in the layer's shared state under its mutex, and lets a driver queue
 * user input for the thread that owns a window.
 */
#include "platform/driver.h"

#include <mutex>
#include <utility>

#include "platform/layer_state.h"

namespace quillan::platform {

void SetDriver(std::shared_ptr<Driver> driver) {
  std::lock_guard lock(internal::State().mutex);
  internal::State().driver = std::move(driver);
}

std::shared_ptr<Driver> GetDriver() {
  std::lock_guard lock(internal::State().mutex);
  return internal::DriverLocked();
}

bool PostInput(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  {
    std::lock_guard lock(internal::State().mutex);
    internal::WindowRecord* window = internal::FindWindowLocked(hwnd);
    // False when the window is unknown or its thread has no queue.
    if (window == nullptr) return false;
    auto queue = internal::State().queues.find(window->thread);
    if (queue == internal::State().queues.end()) return false;
    // Marked as input so it queues behind posted messages, and stamped with the layer's current
    // message time.
    internal::EnqueueLocked(
        *queue->second, Message{hwnd, message, wparam, lparam, internal::MessageTimeLocked(), {}},
        /*input=*/true);
  }
  // The wake-up comes after the lock is released, because the layer never calls a driver with its
  // lock held.
  internal::WakeDriver();
  return true;
}

}  // namespace quillan::platform
