// Message boxes of the layer as the desktop's own (MessageBoxW): the texts from GBK, the
// buttons, icon and default button from the flags, which have the Win32 numbers.
#ifndef QUILLAN_PLATFORM_WIN32_MESSAGE_BOX_H_
#define QUILLAN_PLATFORM_WIN32_MESSAGE_BOX_H_

#include "platform/driver.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

// Shows the box owned by `owner` (null for none) and returns the id of the button pressed.
int RunMessageBox(HWND owner, const MessageBoxRequest& request);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_MESSAGE_BOX_H_
