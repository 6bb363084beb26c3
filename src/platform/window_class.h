// Window classes: a name bound to a window procedure and class styles, registered once per
// process and named by CreateWindowEx. Names compare without regard to ASCII case, as in Win32.
#ifndef QUILLAN_PLATFORM_WINDOW_CLASS_H_
#define QUILLAN_PLATFORM_WINDOW_CLASS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace quillan::platform {

// Class styles.
inline constexpr std::uint32_t kCsVRedraw = 0x0001;
inline constexpr std::uint32_t kCsHRedraw = 0x0002;
inline constexpr std::uint32_t kCsDblClks = 0x0008;

// Predefined cursor id of the arrow (IDC_ARROW); the others are in gdi.h.
inline constexpr int kIdcArrow = 0x7F00;

// What a back end shows for a window of the class: a plain surface that holds other windows,
// or one of the standard controls, which back ends show with the desktop's own widgets. A
// class made from a standard control's class (superclassing: GetClassInfo, then a new name
// and procedure) keeps its kind.
enum class ControlKind { kWindow, kEdit, kComboBox, kStatic, kToolbar };

struct WindowClass {
  std::string class_name;
  WindowProc window_proc = nullptr;
  std::uint32_t style = 0;
  int cursor = kIdcArrow;  // predefined cursor id, shown by back ends that have a pointer
  ControlKind kind = ControlKind::kWindow;
};

// Registers a class. Returns a non-zero atom, or 0 when the name is empty or taken or the
// procedure is missing.
std::uint16_t RegisterClass(const WindowClass& window_class);

// Removes a class. Fails (false) while windows of the class exist or when it is unknown.
bool UnregisterClass(std::string_view class_name);

// The registered class of that name, if any.
bool GetClassInfo(std::string_view class_name, WindowClass* window_class);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_WINDOW_CLASS_H_
