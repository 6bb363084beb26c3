// The Windows API for the Win32 back end, in one place: <windows.h> and the common controls
// with the Unicode (W) functions, and without the macros that would rename the window
// layer's own functions of the same names (SendMessage, CreateWindowEx, GetWindowText, ...).
// Code of the back end calls the W functions by their full names and the layer's functions
// through the platform namespace, so that either may be included first.
#ifndef QUILLAN_PLATFORM_WIN32_WINDOWS_API_H_
#define QUILLAN_PLATFORM_WIN32_WINDOWS_API_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <shellapi.h>

#undef CallWindowProc
#undef CreateWindowEx
#undef DefWindowProc
#undef DispatchMessage
#undef GetClassInfo
#undef GetClassName
#undef GetMessage
#undef GetWindowLongPtr
#undef GetWindowText
#undef GetWindowTextLength
#undef LoadCursor
#undef MessageBox
#undef PeekMessage
#undef PostMessage
#undef PostThreadMessage
#undef RegisterClass
#undef SendMessage
#undef SetWindowLongPtr
#undef SetWindowText
#undef UnregisterClass
#undef CreateFontIndirect
#undef DrawText

#endif  // QUILLAN_PLATFORM_WIN32_WINDOWS_API_H_
