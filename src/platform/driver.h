// The back-end (driver) interface: what a display back end does for the window layer. The
// layer owns every window's state and logic; a driver only shows that state, reports what the
// user does (by posting input through PostInput), and supplies message boxes, the clipboard
// store and the screen. Back ends live in their own folders (headless/, gtk/).
#ifndef QUILLAN_PLATFORM_DRIVER_H_
#define QUILLAN_PLATFORM_DRIVER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/types.h"

namespace quillan::platform {

// What changed about a window; the driver reads the new state through the window functions
// and, for a control, through the control's own messages (WM_GETTEXT, EM_GETSEL,
// CB_GETLBTEXT, ...), which it sends on the window's thread.
enum class WindowChange {
  kCreated,    // after WM_CREATE succeeded
  kDestroyed,  // after WM_NCDESTROY; the handle is no longer valid
  kText,
  kVisibility,  // shown, hidden, minimised, maximised or restored
  kEnabled,
  kGeometry,
  kParent,
  kStyle,  // styles or extended styles (read-only, alignment, border, ...)
  kZOrder,
  kFocus,           // the window got the keyboard focus
  kFont,            // WM_SETFONT
  kColors,          // SetWindowColors
  kCursor,          // SetWindowCursor
  kIcon,            // WM_SETICON
  kAccessibleName,  // SetAccessibleName
  kSelection,       // an edit control's selection or caret
  kPasswordChar,    // an edit control's password character
  kItems,           // a list's items
  kCurrentItem,     // a list's current item
  kDropDown,        // a drop-down list opened or closed
  kButtons,         // a toolbar's buttons, their states or texts
  kImages,          // a toolbar's image lists
};

// A message box as the layer asks a driver to show it. Texts are GBK bytes.
struct MessageBoxRequest {
  Hwnd owner = kNullHwnd;
  std::string text;
  std::string caption;
  std::uint32_t flags = 0;
};

// The back end's half of the layer. The layer calls a driver on any thread; a driver that
// shows windows through a toolkit with a thread of its own applies changes there and never
// calls into the toolkit from another thread. The layer never calls a driver with its lock
// held.
class Driver {
 public:
  virtual ~Driver() = default;

  // Called on the thread that made the change, after the change.
  virtual void OnWindowChanged(Hwnd hwnd, WindowChange change) = 0;

  // Runs the back end's own event processing on the calling thread, turning native events
  // into posted input. Waits up to timeout_ms milliseconds (-1: without limit, 0: not at all)
  // until something happens or WakeUp is called (a WakeUp before the call makes the next
  // waiting call return at once). Returns false when the driver has no event loop on this
  // thread; the layer then waits by itself.
  virtual bool ProcessEvents(int timeout_ms) = 0;
  // Called from any thread after a message was queued for a thread, to end a waiting
  // ProcessEvents.
  virtual void WakeUp() = 0;

  // Shows a modal message box and returns the id of the button pressed.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;

  // The clipboard store (GBK text); the layer keeps the open/close rules and serialises the
  // calls. A desktop clipboard text that GBK cannot hold reads as no text.
  virtual void ClearClipboard() = 0;
  virtual void SetClipboardText(std::string text) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;
  // When the last ClipboardText read no text because the desktop's text holds a character
  // that GBK cannot: the first such character (a code point). Nothing otherwise.
  virtual std::optional<char32_t> ClipboardRefusedCharacter() { return std::nullopt; }

  virtual Size ScreenSize() = 0;
  virtual int PixelsPerInch() { return 96; }
  virtual Point CursorPos() { return Point{}; }
  virtual void SetCursorPos(Point) {}
  // The desktop's warning sound.
  virtual void Beep() {}
  // Opens a document (a help file) with the desktop's application for it; false when there
  // is none.
  virtual bool OpenDocument(const std::string& /*path*/) { return false; }

  // Where the caret of an edit control lands when moved by `lines` lines as the desktop lays
  // the text out (wrapped lines count), as a byte offset; nothing when the back end does not
  // lay text out, and the control then moves by the lines of its text.
  virtual std::optional<std::size_t> CaretAfterLineMove(Hwnd, std::size_t, int) {
    return std::nullopt;
  }
};

// Installs the driver that the layer uses from now on; nullptr goes back to the default.
// The default, used when none was installed, is a headless driver.
void SetDriver(std::shared_ptr<Driver> driver);
std::shared_ptr<Driver> GetDriver();

// Queues user input for the window's thread, behind posted messages; a driver calls it for
// what the user does: keys (WM_KEYDOWN/UP, WM_CHAR, kWmImeChar), the mouse, and the desktop
// reports (kWmDesktop*, WM_SYSCOMMAND with kScClose for a close request, WM_PASTE and the
// other edit commands chosen from a context menu). False for an invalid window.
bool PostInput(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_DRIVER_H_
