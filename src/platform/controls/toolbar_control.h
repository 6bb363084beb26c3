// The toolbar control (class "ToolbarWindow32"): a row of buttons with images from image lists and
// texts from its string list, laid out by the control itself so that every button has a defined
// rectangle. It keeps its buttons' states, clicks them for the user (from the desktop's report or
// from a left click over a button), and tells its notification window (the parent unless
// kTbSetParent names another) through WM_COMMAND and WM_NOTIFY. Back ends read everything they show
// through its messages, and are told of kButtons and kImages.
//
// A click (kWmDesktopButton, or a left button pressed and released over the same button) counts
// for an enabled, visible button of an enabled toolbar: a check button changes its checked state,
// a plain button keeps the state the program gave it, and WM_COMMAND follows. The arrow part of a
// drop-down button (the whole button without kTbStyleExDrawDdArrows) sends kTbnDropDown instead,
// as soon as it is pressed.
//
// With the focus, the toolbar works from the keyboard on one button (kTbGetHotItem): the first
// clickable one when the focus first comes, the arrows, Home and End move it among the
// clickable buttons, and Space or Enter click it as the mouse does (the same WM_COMMAND, the
// same state rules). Whether Tab reaches the toolbar is WS_TABSTOP's business, as for any
// window.
//
// Layout: a button is as wide as the widest text (estimated at 6 pixels per ASCII byte and 12 per
// double-byte character) or its image, whichever is wider, plus 7 pixels; below the image come 2
// pixels and a 12-pixel text line when any button has a text (with kTbStyleList the text sits
// beside the image instead, 4 pixels after it); 6 pixels of padding in height. A drop-down button
// with kTbStyleExDrawDdArrows has a 14-pixel arrow part at its right. Separators are 8 pixels wide;
// hidden buttons take no room. Rows start at the indent, below the 2-pixel divider unless
// kCcsNoDivider; with kTbStyleWrapable a button that does not fit the width starts a new row.
#ifndef QUILLAN_PLATFORM_CONTROLS_TOOLBAR_CONTROL_H_
#define QUILLAN_PLATFORM_CONTROLS_TOOLBAR_CONTROL_H_

#include <cstdint>

#include "platform/types.h"
#include "platform/window_class.h"

namespace quillan::platform {

// The image size assumed until a normal image list gives one.
inline constexpr Size kToolbarDefaultImageSize{16, 16};
inline constexpr int kToolbarSeparatorWidth = 8;
inline constexpr int kToolbarDividerHeight = 2;
inline constexpr int kToolbarDropDownArrowWidth = 14;

// The class as every process has it registered: procedure, arrow cursor and kind.
WindowClass ToolbarControlClass();

LResult ToolbarControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CONTROLS_TOOLBAR_CONTROL_H_
