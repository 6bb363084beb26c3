/*
 * Keeps each thread's focus and active window in its message queue record and changes them under
 * the shared state mutex. The notification messages are sent only after that lock is released.
 * SetFocus checks the target under the lock and records the new focus. It then activates the
 * target's top-level window through SetActiveWindow and sends WM_KILLFOCUS and WM_SETFOCUS.
 * SetActiveWindow swaps the active window the same way before sending its WM_ACTIVATE pair.
 * GetNextDlgTabItem flattens a root's descendants and scans them cyclically for the first one that
 * takes Tab.
 */
#include "platform/focus.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/layer_state.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform {
namespace {

using internal::State;
using internal::WindowRecord;

// Climbs parent links while the window has WS_CHILD and its parent is still registered, so a child
// whose parent is gone counts as its own top level. It returns kNullHwnd only for an unknown
// handle, and it needs the state mutex held.
Hwnd TopLevelOfLocked(Hwnd hwnd) {
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  while (window != nullptr && (window->style & kWsChild) != 0 &&
         internal::FindWindowLocked(window->parent) != nullptr) {
    window = internal::FindWindowLocked(window->parent);
  }
  return window == nullptr ? kNullHwnd : window->hwnd;
}

// A window takes Tab only if it has WS_TABSTOP and it and each ancestor, up to the first
// unregistered one, are visible and not disabled.
bool TakesTabLocked(const WindowRecord& window) {
  if ((window.style & kWsTabStop) == 0) return false;
  for (const WindowRecord* up = &window; up != nullptr;
       up = internal::FindWindowLocked(up->parent)) {
    if ((up->style & kWsVisible) == 0 || (up->style & kWsDisabled) != 0) return false;
  }
  return true;
}

// Descendants in z-order, a container before what it holds.
void CollectLocked(const WindowRecord& window, std::vector<Hwnd>* out) {
  for (Hwnd child : window.children) {
    WindowRecord* record = internal::FindWindowLocked(child);
    // A child missing from the registry is skipped together with its whole subtree.
    if (record == nullptr) continue;
    out->push_back(child);
    CollectLocked(*record, out);
  }
}

}  // namespace

Hwnd SetFocus(Hwnd hwnd) {
  Hwnd previous;
  Hwnd top_level = kNullHwnd;
  {
    // The lock is dropped before any message is sent, because a handler may call SetFocus,
    // GetFocus or SetActiveWindow, and those lock this mutex themselves.
    std::lock_guard lock(State().mutex);
    internal::ThreadQueue& queue = internal::CurrentQueueLocked();
    if (hwnd != kNullHwnd) {
      WindowRecord* window = internal::FindWindowLocked(hwnd);
      // A window that is being destroyed is refused like an unknown one, and so is a window of
      // another thread.
      if (window == nullptr || window->thread != queue.id || window->destroying) {
        return kNullHwnd;
      }
      top_level = TopLevelOfLocked(hwnd);
    }
    previous = queue.focus;
    // Setting the current focus again changes nothing and sends no message.
    if (previous == hwnd) return previous;
    queue.focus = hwnd;
  }
  // Activation runs before WM_KILLFOCUS, so the old focus window's handler already sees the new
  // active window.
  if (top_level != kNullHwnd && GetActiveWindow() != top_level) SetActiveWindow(top_level);
  if (previous != kNullHwnd) SendMessage(previous, kWmKillFocus, HwndToWParam(hwnd), 0);
  // The focus may have moved on inside WM_KILLFOCUS; only a window that still has it is told.
  if (hwnd != kNullHwnd && GetFocus() == hwnd) {
    SendMessage(hwnd, kWmSetFocus, HwndToWParam(previous), 0);
    internal::NotifyDriver(hwnd, WindowChange::kFocus);
  }
  return previous;
}

Hwnd GetFocus() {
  std::lock_guard lock(State().mutex);
  return internal::CurrentQueueLocked().focus;
}

Hwnd SetActiveWindow(Hwnd hwnd) {
  Hwnd previous;
  {
    std::lock_guard lock(State().mutex);
    internal::ThreadQueue& queue = internal::CurrentQueueLocked();
    if (hwnd != kNullHwnd) {
      WindowRecord* window = internal::FindWindowLocked(hwnd);
      if (window == nullptr || window->thread != queue.id) return kNullHwnd;
      // Any window of the thread is accepted and replaced by its top-level window, so the
      // comparison below is between top levels. Unlike SetFocus, a destroying window is not
      // refused here.
      hwnd = TopLevelOfLocked(hwnd);
    }
    previous = queue.active;
    if (previous == hwnd) return previous;
    queue.active = hwnd;
  }
  // WM_ACTIVATE carries kWaInactive or kWaActive in wparam and the other window in lparam; when
  // there was no previous window, only the new one is told.
  if (previous != kNullHwnd) SendMessage(previous, kWmActivate, kWaInactive, HwndToLParam(hwnd));
  if (hwnd != kNullHwnd) SendMessage(hwnd, kWmActivate, kWaActive, HwndToLParam(previous));
  return previous;
}

Hwnd GetActiveWindow() {
  std::lock_guard lock(State().mutex);
  return internal::CurrentQueueLocked().active;
}

Hwnd GetNextDlgTabItem(Hwnd root, Hwnd control, bool previous) {
  std::lock_guard lock(State().mutex);
  WindowRecord* root_window = internal::FindWindowLocked(root);
  if (root_window == nullptr) return kNullHwnd;
  std::vector<Hwnd> order;
  CollectLocked(*root_window, &order);
  if (previous) std::reverse(order.begin(), order.end());
  if (order.empty()) return kNullHwnd;
  auto start = std::find(order.begin(), order.end(), control);
  // Scanning starts just after control and wraps, and an unknown or null control starts at index
  // 0. Example: for order {A,B,C}, control C gives first = (2+1)%3 = 0, so A is tried first. With
  // previous set, the list is reversed beforehand, so "after" means earlier in z-order.
  std::size_t first = start == order.end() ? 0 : (start - order.begin() + 1) % order.size();
  // Each window is tried once, so control itself is reached last and is returned when it is the
  // only one that takes Tab.
  for (std::size_t step = 0; step < order.size(); ++step) {
    WindowRecord* window = internal::FindWindowLocked(order[(first + step) % order.size()]);
    if (window != nullptr && TakesTabLocked(*window)) return window->hwnd;
  }
  return kNullHwnd;
}

}  // namespace quillan::platform
