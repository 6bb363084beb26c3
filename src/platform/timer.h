// Timers: a window asks for WM_TIMER (wparam: the timer id) every so many milliseconds. As in
// Win32 a timer message is made only when the window's thread finds no other message
// waiting, and a late timer fires once, not once per missed interval.
#ifndef QUILLAN_PLATFORM_TIMER_H_
#define QUILLAN_PLATFORM_TIMER_H_

#include <cstdint>

#include "platform/types.h"

namespace quillan::platform {

// Starts (or restarts) timer `id` of a window of the calling thread; the first WM_TIMER comes
// after `elapse_ms` (at least 1). Returns the id, 0 for an invalid window, another thread's
// window or id 0.
std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t elapse_ms);
// Stops it; false when there is no such timer.
bool KillTimer(Hwnd hwnd, std::uintptr_t id);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_TIMER_H_
