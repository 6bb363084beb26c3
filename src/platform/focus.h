// Keyboard focus and the active window. As in Win32 they belong to a thread: each thread has
// its own focus window among the windows it created.
#ifndef QUILLAN_PLATFORM_FOCUS_H_
#define QUILLAN_PLATFORM_FOCUS_H_

#include "platform/types.h"

namespace quillan::platform {

// Gives the keyboard focus to a window of the calling thread (kNullHwnd: to none). The window
// that loses it receives WM_KILLFOCUS (wparam: the new one), then the new one WM_SETFOCUS
// (wparam: the old one); its top-level window becomes the active window. Returns the window
// that had the focus; kNullHwnd and no change for an invalid window or another thread's.
Hwnd SetFocus(Hwnd hwnd);
// The calling thread's focus window, kNullHwnd for none.
Hwnd GetFocus();

// The calling thread's active top-level window. SetActiveWindow sends WM_ACTIVATE (wparam 0)
// to the one that stops being active and WM_ACTIVATE (wparam 1) to the new one; it returns
// the previous one.
inline constexpr int kWaInactive = 0;
inline constexpr int kWaActive = 1;
Hwnd SetActiveWindow(Hwnd hwnd);
Hwnd GetActiveWindow();

// The control that the Tab key (previous: Shift+Tab) moves to from `control` among the
// descendants of `root`: the next visible, enabled window with WS_TABSTOP in z-order, depth
// first through containers, wrapping around. `control` kNullHwnd starts before the first (or
// after the last). kNullHwnd when no window takes the focus that way.
Hwnd GetNextDlgTabItem(Hwnd root, Hwnd control, bool previous);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_FOCUS_H_
