// The back-end (driver) interface: what a display back end does for the window layer. The
// layer owns every window's state and logic; a driver only shows that state, reports what the
// user does (by posting input through PostInput), and supplies message boxes, the clipboard
// store and the screen. Back ends live in their own folders (headless/, gtk/).
#ifndef QUILLAN_PLATFORM_DRIVER_H_
#define QUILLAN_PLATFORM_DRIVER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/types.h"

namespace quillan::platform {

// What changed about a window; the driver reads the new state through the window functions.
enum class WindowChange {
  kCreated,    // after WM_CREATE succeeded
  kDestroyed,  // after WM_NCDESTROY; the handle is no longer valid
  kText,
  kVisibility,  // shown, hidden, minimised, maximised or restored
  kEnabled,
  kGeometry,
  kParent,
  kStyle,
};

// A message box as the layer asks a driver to show it. Texts are GBK bytes.
struct MessageBoxRequest {
  Hwnd owner = kNullHwnd;
  std::string text;
  std::string caption;
  std::uint32_t flags = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // Called on the thread that made the change, with no layer lock held, after the change.
  virtual void OnWindowChanged(Hwnd hwnd, WindowChange change) = 0;

  // Runs the back end's own event processing on the calling thread, turning native events
  // into posted input. With `block`, waits until something happens or WakeUp is called
  // (a WakeUp before the call makes the next blocking call return at once). Returns false
  // when the driver has no event loop on this thread; the layer then waits by itself.
  virtual bool ProcessEvents(bool block) = 0;
  // Called from any thread after a message was queued for a thread, to end a blocking
  // ProcessEvents.
  virtual void WakeUp() = 0;

  // Shows a modal message box and returns the id of the button pressed.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;

  // The clipboard store; the layer keeps the open/close rules and serialises the calls.
  virtual void ClearClipboard() = 0;
  virtual void SetClipboardText(std::string text) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;

  virtual Size ScreenSize() = 0;
};

// Installs the driver that the layer uses from now on; nullptr goes back to the default.
// The default, used when none was installed, is a headless driver.
void SetDriver(std::shared_ptr<Driver> driver);
std::shared_ptr<Driver> GetDriver();

// Queues user input (key and mouse messages) for the window's thread, behind posted
// messages; a driver calls it for what the user does. False for an invalid window.
bool PostInput(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_DRIVER_H_
