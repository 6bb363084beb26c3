// The runtime message window: a hidden tool window owned by the runtime on the main thread.
// An exit requested from another thread reaches the main thread through it.
#ifndef QUILLAN_RUNTIME_RUNTIME_WINDOW_H_
#define QUILLAN_RUNTIME_RUNTIME_WINDOW_H_

#include "platform/types.h"

namespace quillan::runtime {

// Registers the window class (once per process) and creates the window, never shown.
platform::Hwnd CreateRuntimeWindow();
// Destroys the window if it still exists.
void DestroyRuntimeWindow(platform::Hwnd window);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_RUNTIME_WINDOW_H_
