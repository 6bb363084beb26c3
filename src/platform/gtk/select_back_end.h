// Choosing the window layer's back end when a program starts: the desktop (GTK) when there is
// a display to show windows on, otherwise the headless one, so that the program can say there
// is no display (and point to quillan-cli) instead of failing somewhere later.
#ifndef QUILLAN_PLATFORM_GTK_SELECT_BACK_END_H_
#define QUILLAN_PLATFORM_GTK_SELECT_BACK_END_H_

#include <string_view>

namespace quillan::platform::gtk {

enum class BackEnd { kHeadless, kGtk };

// Installs the GTK back end (on the calling thread, which becomes the GTK thread) when
// DISPLAY or WAYLAND_DISPLAY is set and GTK can open the display; otherwise leaves the
// headless back end in place. Returns the back end in use.
BackEnd SelectBackEnd();

// "gtk" or "headless".
std::string_view BackEndName(BackEnd back_end);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_SELECT_BACK_END_H_
