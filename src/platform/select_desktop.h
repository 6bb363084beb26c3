// Choosing the window layer's desktop back end when a program starts, the same call on every
// system: the GTK back end on Linux when there is a display to show windows on, the Win32 one
// on Windows. Without a desktop the headless back end stays, so that the program can say so
// (and point to quillan-cli) instead of failing somewhere later. Each desktop back end's
// library defines it; a program links one of them.
#ifndef QUILLAN_PLATFORM_SELECT_DESKTOP_H_
#define QUILLAN_PLATFORM_SELECT_DESKTOP_H_

#include <string>

namespace quillan::platform {

// Installs the desktop back end on the calling thread, which becomes its thread. False (and
// `why_not`, when given, says why in a few words) when there is no desktop to use.
bool SelectDesktopBackEnd(std::string* why_not);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_SELECT_DESKTOP_H_
