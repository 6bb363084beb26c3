// The standard static control (class "STATIC"): a text or frame that the user does not edit.
// Its text is the window text; alignment and frames (SS_LEFT, SS_CENTER, SS_RIGHT,
// SS_SUNKEN, SS_ETCHEDFRAME, WS_EX_STATICEDGE, ...) stay in the window's styles for back ends
// to show. With SS_NOTIFY it tells its parent of clicks (STN_CLICKED, STN_DBLCLK).
#ifndef QUILLAN_PLATFORM_CONTROLS_STATIC_CONTROL_H_
#define QUILLAN_PLATFORM_CONTROLS_STATIC_CONTROL_H_

#include <cstdint>

#include "platform/types.h"
#include "platform/window_class.h"

namespace quillan::platform {

// The class as every process has it registered: procedure, double clicks, arrow cursor, kind.
WindowClass StaticControlClass();

LResult StaticControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CONTROLS_STATIC_CONTROL_H_
