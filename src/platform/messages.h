// Message numbers of the window layer: the Win32 numbers that the runtime and the components
// use, the ranges for private messages, and the parameter constants that go with them.
#ifndef QUILLAN_PLATFORM_MESSAGES_H_
#define QUILLAN_PLATFORM_MESSAGES_H_

#include <cstdint>

#include "platform/types.h"

namespace quillan::platform {

inline constexpr std::uint32_t kWmNull = 0x0000;
inline constexpr std::uint32_t kWmCreate = 0x0001;   // lparam: const CreateStruct*; -1 fails
inline constexpr std::uint32_t kWmDestroy = 0x0002;  // children still exist while it runs
inline constexpr std::uint32_t kWmMove = 0x0003;
inline constexpr std::uint32_t kWmSize = 0x0005;
inline constexpr std::uint32_t kWmActivate = 0x0006;
inline constexpr std::uint32_t kWmSetFocus = 0x0007;
inline constexpr std::uint32_t kWmKillFocus = 0x0008;
inline constexpr std::uint32_t kWmEnable = 0x000A;   // wparam: enabled
inline constexpr std::uint32_t kWmSetText = 0x000C;  // lparam: const char* (GBK, 0-terminated)
inline constexpr std::uint32_t kWmGetText = 0x000D;  // wparam: buffer size; lparam: char*
inline constexpr std::uint32_t kWmGetTextLength = 0x000E;
inline constexpr std::uint32_t kWmPaint = 0x000F;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmQuit = 0x0012;        // wparam: exit code
inline constexpr std::uint32_t kWmShowWindow = 0x0018;  // wparam: shown
inline constexpr std::uint32_t kWmSetCursor = 0x0020;
inline constexpr std::uint32_t kWmSetFont = 0x0030;
inline constexpr std::uint32_t kWmGetFont = 0x0031;
inline constexpr std::uint32_t kWmWindowPosChanged = 0x0047;  // after SetWindowPos
inline constexpr std::uint32_t kWmContextMenu = 0x007B;
inline constexpr std::uint32_t kWmGetIcon = 0x007F;
inline constexpr std::uint32_t kWmSetIcon = 0x0080;  // lparam: the icon (HIcon), 0 for none
inline constexpr std::uint32_t kWmNotify = 0x004E;
inline constexpr std::uint32_t kWmNcCreate = 0x0081;   // lparam: const CreateStruct*; 0 fails
inline constexpr std::uint32_t kWmNcDestroy = 0x0082;  // last message a window receives
inline constexpr std::uint32_t kWmNcLButtonDown = 0x00A1;
inline constexpr std::uint32_t kWmGetDlgCode = 0x0087;

inline constexpr std::uint32_t kWmKeyFirst = 0x0100;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;  // wparam: virtual key
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
inline constexpr std::uint32_t kWmChar = 0x0102;  // wparam: one GBK byte (a double-byte
                                                  // character arrives as two messages)
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysKeyUp = 0x0105;
inline constexpr std::uint32_t kWmSysChar = 0x0106;
inline constexpr std::uint32_t kWmKeyLast = 0x0109;

// wparam: MakeWParam(control id, notification code); lparam: the control.
inline constexpr std::uint32_t kWmCommand = 0x0111;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;  // wparam: kSc* command
inline constexpr std::uint32_t kWmTimer = 0x0113;       // wparam: timer id
// From a control that scrolls or steps a value: wparam MakeWParam(kSb* code, position), lparam
// the control (HwndToLParam).
inline constexpr std::uint32_t kWmHScroll = 0x0114;
inline constexpr std::uint32_t kWmVScroll = 0x0115;
inline constexpr std::uint16_t kSbThumbPosition = 4;
inline constexpr std::uint16_t kSbEndScroll = 8;
inline constexpr std::uint32_t kWmCtlColorEdit = 0x0133;
inline constexpr std::uint32_t kWmCtlColorStatic = 0x0138;

inline constexpr std::uint32_t kWmMouseFirst = 0x0200;
inline constexpr std::uint32_t kWmMouseMove = 0x0200;  // lparam: MakeLParam(x, y), client coords
inline constexpr std::uint32_t kWmLButtonDown = 0x0201;
inline constexpr std::uint32_t kWmLButtonUp = 0x0202;
inline constexpr std::uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr std::uint32_t kWmRButtonDown = 0x0204;
inline constexpr std::uint32_t kWmRButtonUp = 0x0205;
inline constexpr std::uint32_t kWmMouseLast = 0x020E;

// wparam: one character; a double-byte GBK character whole, lead byte in bits 8-15 (how an
// input method delivers a character to a GBK window). Unhandled, it becomes WM_CHAR messages.
inline constexpr std::uint32_t kWmImeChar = 0x0286;

inline constexpr std::uint32_t kWmCut = 0x0300;
inline constexpr std::uint32_t kWmCopy = 0x0301;
inline constexpr std::uint32_t kWmPaste = 0x0302;
inline constexpr std::uint32_t kWmClear = 0x0303;
inline constexpr std::uint32_t kWmUndo = 0x0304;

// What the desktop reports besides keys and the mouse, queued as input by back ends (see
// driver.h). The default window procedure gives each its standard meaning, so that a control
// only handles the ones it shows differently.
//   kWmDesktopFocus: the user put the keyboard focus into the window (SetFocus).
//   kWmDesktopSelect: the user selected text: wparam anchor, lparam caret, as byte offsets
//     into the window text (an edit control treats it as EM_SETSEL).
//   kWmDesktopChooseItem: the user picked list item wparam in a drop-down list.
//   kWmDesktopDropDown: the drop-down list was opened (wparam 1) or closed (0) by the user.
//   kWmDesktopButton: the user clicked the button with command id wparam (toolbars);
//     lparam 1 when the click was on a drop-down arrow.
//   kWmDesktopMoved: the window manager moved a top-level window to (wparam, lparam).
inline constexpr std::uint32_t kWmDesktopFocus = 0x0390;
inline constexpr std::uint32_t kWmDesktopSelect = 0x0391;
inline constexpr std::uint32_t kWmDesktopChooseItem = 0x0392;
inline constexpr std::uint32_t kWmDesktopDropDown = 0x0393;
inline constexpr std::uint32_t kWmDesktopButton = 0x0394;
inline constexpr std::uint32_t kWmDesktopMoved = 0x0395;

// First number of a window class's private messages (controls use this range).
inline constexpr std::uint32_t kWmUser = 0x0400;
// First number of an application's private messages; the runtime's own messages
// (0x8003, 0x8004, 0x806F, 0x8076, 0x83E7, ...) live in this range and are defined there.
inline constexpr std::uint32_t kWmApp = 0x8000;

// Mouse button and key flags in the wparam of mouse messages.
inline constexpr std::uint32_t kMkLButton = 0x0001;
inline constexpr std::uint32_t kMkRButton = 0x0002;
inline constexpr std::uint32_t kMkShift = 0x0004;
inline constexpr std::uint32_t kMkControl = 0x0008;

// WM_SYSCOMMAND commands (the window menu and the caption's buttons).
inline constexpr std::uint32_t kScClose = 0xF060;
inline constexpr std::uint32_t kScMinimize = 0xF020;
inline constexpr std::uint32_t kScMaximize = 0xF030;
inline constexpr std::uint32_t kScRestore = 0xF120;

// Bit of a WM_KEYDOWN's lparam set by a back end that delivers the key's character itself
// (as WM_CHAR or kWmImeChar, from the desktop's keyboard layout or input method), so that
// TranslateMessage makes no second one.
inline constexpr LParam kKeyCharDelivered = 1 << 25;

// WM_GETDLGCODE answers: what a control wants of the keys that a window would otherwise use
// for its own keyboard handling.
inline constexpr LResult kDlgcWantArrows = 0x0001;
inline constexpr LResult kDlgcWantTab = 0x0002;
inline constexpr LResult kDlgcWantAllKeys = 0x0004;
inline constexpr LResult kDlgcHasSetSel = 0x0008;
inline constexpr LResult kDlgcWantChars = 0x0080;

// PeekMessage removal flags.
inline constexpr std::uint32_t kPmNoRemove = 0x0000;
inline constexpr std::uint32_t kPmRemove = 0x0001;

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_MESSAGES_H_
