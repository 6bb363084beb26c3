// Message numbers of the window layer: the Win32 numbers that the runtime and the components
// use, the ranges for private messages, and the parameter constants that go with them.
#ifndef QUILLAN_PLATFORM_MESSAGES_H_
#define QUILLAN_PLATFORM_MESSAGES_H_

#include <cstdint>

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
inline constexpr std::uint32_t kWmSetFont = 0x0030;
inline constexpr std::uint32_t kWmGetFont = 0x0031;
inline constexpr std::uint32_t kWmWindowPosChanged = 0x0047;
inline constexpr std::uint32_t kWmNotify = 0x004E;
inline constexpr std::uint32_t kWmNcCreate = 0x0081;   // lparam: const CreateStruct*; 0 fails
inline constexpr std::uint32_t kWmNcDestroy = 0x0082;  // last message a window receives
inline constexpr std::uint32_t kWmNcLButtonDown = 0x00A1;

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
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::uint32_t kWmTimer = 0x0113;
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

inline constexpr std::uint32_t kWmCut = 0x0300;
inline constexpr std::uint32_t kWmCopy = 0x0301;
inline constexpr std::uint32_t kWmPaste = 0x0302;
inline constexpr std::uint32_t kWmClear = 0x0303;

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

// PeekMessage removal flags.
inline constexpr std::uint32_t kPmNoRemove = 0x0000;
inline constexpr std::uint32_t kPmRemove = 0x0001;

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_MESSAGES_H_
