// Choosing the window layer's back end when a program starts on Windows: the Win32 back end
// when the desktop can be used (a program of a service without a window station cannot),
// otherwise the headless one.
#ifndef QUILLAN_PLATFORM_WIN32_SELECT_BACK_END_H_
#define QUILLAN_PLATFORM_WIN32_SELECT_BACK_END_H_

#include <string_view>

namespace quillan::platform::win32 {

enum class BackEnd { kHeadless, kWin32 };

// Installs the Win32 back end on the calling thread, which becomes its thread, when the
// desktop can be used; otherwise leaves the headless back end in place. Returns the back end
// in use.
BackEnd SelectBackEnd();

// "win32" or "headless".
std::string_view BackEndName(BackEnd back_end);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_SELECT_BACK_END_H_
