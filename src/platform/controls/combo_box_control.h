// The standard combo box (class "COMBOBOX") in its three kinds: a list that is always shown
// below an editable field (CBS_SIMPLE), a drop-down list below an editable field
// (CBS_DROPDOWN) and a drop-down list whose field shows the chosen item (CBS_DROPDOWNLIST).
// It keeps its items (GBK texts with item data), the current item and the field's text
// itself, lets the user choose with the keyboard or from the desktop's list, tells its parent
// through WM_COMMAND notifications (CBN_*) and the back end what to show.
//
// As in Win32, the height a drop-down kind is created or sized with is its height with the
// list dropped; its window is as high as the closed field (the field's item height + 6).
#ifndef QUILLAN_PLATFORM_CONTROLS_COMBO_BOX_CONTROL_H_
#define QUILLAN_PLATFORM_CONTROLS_COMBO_BOX_CONTROL_H_

#include <cstdint>

#include "platform/types.h"
#include "platform/window_class.h"

namespace quillan::platform {

// The height of the field and of the list's items until CB_SETITEMHEIGHT changes them.
inline constexpr int kComboBoxDefaultItemHeight = 16;

// The class as every process has it registered: procedure, arrow cursor and kind.
WindowClass ComboBoxControlClass();

LResult ComboBoxControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CONTROLS_COMBO_BOX_CONTROL_H_
