// The standard edit control (class "EDIT"): a single-line or multi-line (ES_MULTILINE, lines
// broken by "\r\n") field of GBK text that the user types into, with selection, the
// clipboard, one level of undo, a text limit and the case, number, password and read-only
// styles. It keeps its text and selection itself, tells its parent of changes through
// WM_COMMAND notifications (EN_*), and tells the back end what to show.
#ifndef QUILLAN_PLATFORM_CONTROLS_EDIT_CONTROL_H_
#define QUILLAN_PLATFORM_CONTROLS_EDIT_CONTROL_H_

#include <cstdint>

#include "platform/types.h"
#include "platform/window_class.h"

namespace quillan::platform {

// The class as every process has it registered: procedure, I-beam cursor and kind.
WindowClass EditControlClass();

LResult EditControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CONTROLS_EDIT_CONTROL_H_
