// The up-down control (class "msctls_updown32"): a pair of arrows that step a 32-bit position
// within a range, usually beside a buddy window that shows the position as its text.
//
// A step (a left press on one arrow, repeated while the button is held, or Up and Down in the
// buddy with kUdsArrowKeys) starts from the buddy's number when the buddy's text is the
// position (kUdsSetBuddyInt) and reads as one, else from the kept position. The parent is asked
// first (WM_NOTIFY kUdnDeltaPos: it may refuse the step or change its size); the position then
// moves, kept within the range (or wrapped round with kUdsWrap), the buddy gets the new number
// as its text, and the parent is told with WM_VSCROLL (WM_HSCROLL with kUdsHorz)
// kSbThumbPosition, and kSbEndScroll when the button or key is let go. Nothing steps while the
// control or a window it sits in is disabled. The upper half (the right half with kUdsHorz) is
// the arrow towards the range's `upper` end.
//
// Back ends show it as a plain window (ControlKind::kWindow) and report presses as left button
// messages.
#ifndef QUILLAN_PLATFORM_CONTROLS_UPDOWN_CONTROL_H_
#define QUILLAN_PLATFORM_CONTROLS_UPDOWN_CONTROL_H_

#include <cstdint>

#include "platform/types.h"
#include "platform/window_class.h"

namespace quillan::platform {

// A held arrow steps again after the first delay, then at the repeat interval.
inline constexpr std::uint32_t kUpDownFirstRepeatMs = 400;
inline constexpr std::uint32_t kUpDownRepeatMs = 60;

// The class as every process has it registered: procedure, arrow cursor, kind.
WindowClass UpDownControlClass();

LResult UpDownControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CONTROLS_UPDOWN_CONTROL_H_
