// The layer's names for the desktop's keys: GDK key values as virtual keys, and the lparam
// that a key message carries.
#ifndef QUILLAN_PLATFORM_GTK_KEY_MAPPING_H_
#define QUILLAN_PLATFORM_GTK_KEY_MAPPING_H_

#include <cstdint>

#include "platform/types.h"

namespace quillan::platform::gtk {

// The key of a character that an input method or the keyboard layout made and that has no
// virtual key of its own (Win32 VK_PROCESSKEY).
inline constexpr std::uint32_t kVkProcessKey = 0xE5;

// The virtual key of a GDK key value as a US keyboard names it (shifted punctuation such as
// '!' gives the key it sits on), 0 when the layer has no key for it.
std::uint32_t VirtualKeyOfKeyval(unsigned keyval);

// The lparam of WM_KEYDOWN/WM_KEYUP: repeat count 1, the scan code, whether the key was down
// before (bit 30) and whether it is being released (bit 31).
LParam KeyLParam(std::uint16_t hardware_keycode, bool release, bool was_down);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_KEY_MAPPING_H_
