// Windows of the layer: creation and destruction with parent/child and owner relations,
// window procedures, the default procedure, window values, text, visibility and enabling.
// The layer keeps all of a window's state itself; back ends are told of changes (driver.h).
#ifndef QUILLAN_PLATFORM_WINDOW_H_
#define QUILLAN_PLATFORM_WINDOW_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/window_class.h"

namespace quillan::platform {

// What WM_NCCREATE and WM_CREATE receive in lparam (Win32 CREATESTRUCT).
struct CreateStruct {
  LongPtr create_params = 0;
  LongPtr id = 0;           // control id of a child window
  Hwnd parent = kNullHwnd;  // parent of a child window, owner of a top-level one
  int height = 0;
  int width = 0;
  int y = 0;
  int x = 0;
  std::uint32_t style = 0;
  const char* window_name = "";
  const char* class_name = "";
  std::uint32_t ex_style = 0;
};

// Creates a window of a registered class, owned by the calling thread. With kWsChild,
// `parent` is its parent (required) and `id` its control id; otherwise `parent` is the
// owner (or none). Position and size are in the parent's client coordinates for a child,
// in screen coordinates otherwise. Sends WM_NCCREATE and WM_CREATE; returns kNullHwnd if
// the class is unknown, the parent is invalid, or either message refuses the creation
// (the window is then destroyed again).
Hwnd CreateWindowEx(std::uint32_t ex_style, std::string_view class_name,
                    std::string_view window_name, std::uint32_t style, int x, int y, int width,
                    int height, Hwnd parent, LongPtr id, LongPtr create_params = 0);

// Destroys a window, its owned windows and its children. The owned windows go first; then
// WM_DESTROY goes to the window and then down to its children (each still existing while it
// runs), and WM_NCDESTROY comes back up from the children to the window, after which the
// handles are invalid. Only the owning thread may destroy a window (false otherwise).
bool DestroyWindow(Hwnd hwnd);

bool IsWindow(Hwnd hwnd);
bool IsChild(Hwnd parent, Hwnd hwnd);  // hwnd is a descendant of parent

// The parent of a child window, the owner of a pop-up window, otherwise kNullHwnd.
Hwnd GetParent(Hwnd hwnd);
// Moves a child window under a new parent (kNullHwnd: makes it top-level); the window goes
// to the bottom of its new siblings. Returns the old parent, kNullHwnd on failure.
Hwnd SetParent(Hwnd hwnd, Hwnd new_parent);

// GetWindow relations. Siblings are kept in z-order, first child on top; a new child goes
// to the bottom, so creation order is the default order of siblings.
inline constexpr int kGwHwndFirst = 0;
inline constexpr int kGwHwndLast = 1;
inline constexpr int kGwHwndNext = 2;
inline constexpr int kGwHwndPrev = 3;
inline constexpr int kGwOwner = 4;
inline constexpr int kGwChild = 5;
Hwnd GetWindow(Hwnd hwnd, int relation);

// The thread that created the window, 0 for an invalid handle.
ThreadId GetWindowThreadId(Hwnd hwnd);

// Window values for Get/SetWindowLongPtr.
inline constexpr int kGwlpWndProc = -4;
inline constexpr int kGwlpHwndParent = -8;  // read only here
inline constexpr int kGwlpId = -12;
inline constexpr int kGwlStyle = -16;
inline constexpr int kGwlExStyle = -20;
inline constexpr int kGwlpUserData = -21;
// Returns the value (0 for an invalid handle or index).
LongPtr GetWindowLongPtr(Hwnd hwnd, int index);
// Sets the value and returns the previous one. kGwlpWndProc takes a WindowProc converted
// with reinterpret_cast and returns the previous procedure the same way (subclassing).
LongPtr SetWindowLongPtr(Hwnd hwnd, int index, LongPtr value);

// The name of the window's class, empty for an invalid handle.
std::string GetClassName(Hwnd hwnd);

// Calls a window procedure (the previous one of a subclassed window).
LResult CallWindowProc(WindowProc proc, Hwnd hwnd, std::uint32_t message, WParam wparam,
                       LParam lparam);

// The default handling of every message a window procedure does not handle itself:
// WM_NCCREATE stores the creation text, WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep the
// window text, WM_SETFONT/WM_GETFONT the font and WM_SETICON/WM_GETICON the icon, WM_CLOSE
// destroys the window, WM_SYSCOMMAND with kScClose sends WM_CLOSE, kWmImeChar becomes WM_CHAR
// messages, the desktop reports take their standard effect (kWmDesktopFocus sets the focus,
// kWmDesktopMoved moves the window); anything else answers 0.
LResult DefWindowProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

// A window class procedure's own per-window storage (a control's state), owned by the window
// and released after its WM_NCDESTROY. The application's slot (kGwlpUserData) stays free for
// whoever creates or subclasses the window. Used on the window's thread only.
class WindowData {
 public:
  virtual ~WindowData() = default;
};
// Replaces the storage (the old one is released); false for an invalid window.
bool SetWindowData(Hwnd hwnd, std::unique_ptr<WindowData> data);
// The storage, null when there is none; valid until replaced or the window is gone.
WindowData* GetWindowData(Hwnd hwnd);
template <typename T>
T* GetWindowDataAs(Hwnd hwnd) {
  return dynamic_cast<T*>(GetWindowData(hwnd));
}

// What back ends show for the window (its class's kind).
ControlKind GetControlKind(Hwnd hwnd);

// Window text (GBK bytes), through WM_SETTEXT and WM_GETTEXT, so that a window procedure
// sees and can override both.
bool SetWindowText(Hwnd hwnd, std::string_view text);
std::string GetWindowText(Hwnd hwnd);
int GetWindowTextLength(Hwnd hwnd);

// Shows or hides a window (kSw* commands); sends WM_SHOWWINDOW when visibility changes.
// Returns whether it was visible before.
bool ShowWindow(Hwnd hwnd, int command);
// The window and all its ancestors have kWsVisible.
bool IsWindowVisible(Hwnd hwnd);
bool IsIconic(Hwnd hwnd);
bool IsZoomed(Hwnd hwnd);

// Enables or disables input to a window; sends WM_ENABLE when it changes. Returns whether it
// was disabled before.
bool EnableWindow(Hwnd hwnd, bool enable);
bool IsWindowEnabled(Hwnd hwnd);

// Geometry. A window's rectangle is kept in its parent's client coordinates (screen
// coordinates for a top-level window). The client area is the rectangle less the frame that
// the styles ask for (caption bar, borders, edges, scroll bars), measured as the classic
// Win32 desktop draws it, so that components keep the positions they were designed at.
// MoveWindow sends WM_MOVE (client position) and WM_SIZE (client size) for what changed.
bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height);

// SetWindowPos: z-order places and flags.
inline constexpr Hwnd kHwndTop{0};
inline constexpr Hwnd kHwndBottom{1};
inline constexpr Hwnd kHwndTopmost{0xFFFFFFFF};
inline constexpr Hwnd kHwndNoTopmost{0xFFFFFFFE};
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;
inline constexpr std::uint32_t kSwpNoZOrder = 0x0004;
inline constexpr std::uint32_t kSwpNoActivate = 0x0010;
inline constexpr std::uint32_t kSwpFrameChanged = 0x0020;
inline constexpr std::uint32_t kSwpShowWindow = 0x0040;
inline constexpr std::uint32_t kSwpHideWindow = 0x0080;
// Moves, sizes, re-orders, shows or hides a window in one call. insert_after is a sibling
// (the window goes directly below it), kHwndTop or kHwndBottom; kHwndTopmost and
// kHwndNoTopmost set or clear WS_EX_TOPMOST of a top-level window and place it at the top.
// Sends WM_WINDOWPOSCHANGED after the change.
bool SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int width, int height,
                  std::uint32_t flags);

// The frame that styles give a window: the distance of the client area from each edge.
Rect FrameInsets(std::uint32_t style, std::uint32_t ex_style);
// Grows a client rectangle into the window rectangle for those styles (Win32
// AdjustWindowRectEx without a menu).
void AdjustWindowRectEx(Rect* rect, std::uint32_t style, std::uint32_t ex_style);

// Colours a window asks back ends to draw it in (kDefaultColor: the desktop's).
bool SetWindowColors(Hwnd hwnd, ColorRef text, ColorRef background);
bool GetWindowColors(Hwnd hwnd, ColorRef* text, ColorRef* background);
// The mouse pointer over the window (kNullCursor: its class's cursor).
bool SetWindowCursor(Hwnd hwnd, HCursor cursor);
HCursor GetWindowCursor(Hwnd hwnd);
// The name by which assistive technology (and tests that drive the desktop) find the window,
// GBK bytes: a component's name, such as 编辑框原文.
bool SetAccessibleName(Hwnd hwnd, std::string_view name);
std::string GetAccessibleName(Hwnd hwnd);
// The font a window shows its text in (WM_GETFONT; kNullFont: the default font).
HFont GetWindowFont(Hwnd hwnd);
// The window rectangle in screen coordinates.
bool GetWindowRect(Hwnd hwnd, Rect* rect);
// (0, 0, width, height).
bool GetClientRect(Hwnd hwnd, Rect* rect);
bool ClientToScreen(Hwnd hwnd, Point* point);
bool ScreenToClient(Hwnd hwnd, Point* point);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_WINDOW_H_
