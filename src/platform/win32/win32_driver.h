// The Win32 back end of the window layer: a native window per layer window (the standard
// controls and the comctl32 toolbar for the controls), the thread's native message queue
// pumped from the layer's message loop, MessageBoxW for message boxes and the desktop's
// clipboard, with GBK <-> UTF-16 at every text boundary. The thread that creates it is the
// back end's thread: native windows are made and changed there only; changes made on other
// threads are queued and shown there.
//
//   if (auto driver = win32::Win32Driver::Create()) platform::SetDriver(driver);
#ifndef QUILLAN_PLATFORM_WIN32_WIN32_DRIVER_H_
#define QUILLAN_PLATFORM_WIN32_WIN32_DRIVER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/driver.h"

namespace quillan::platform::win32 {

class Win32Driver final : public Driver {
 public:
  // Sets up the common controls on the calling thread, which becomes the back end's thread.
  // Null when the desktop cannot be used (no window station to make windows on).
  static std::shared_ptr<Win32Driver> Create();
  ~Win32Driver() override;
  Win32Driver(const Win32Driver&) = delete;
  Win32Driver& operator=(const Win32Driver&) = delete;

  void OnWindowChanged(Hwnd hwnd, WindowChange change) override;
  bool ProcessEvents(int timeout_ms) override;
  void WakeUp() override;
  int ShowMessageBox(const MessageBoxRequest& request) override;
  void ClearClipboard() override;
  void SetClipboardText(std::string text) override;
  std::optional<std::string> ClipboardText() override;
  std::optional<char32_t> ClipboardRefusedCharacter() override;
  Size ScreenSize() override;
  Point CursorPos() override;
  void SetCursorPos(Point point) override;
  void Beep() override;
  bool OpenDocument(const std::string& path) override;
  std::optional<std::size_t> CaretAfterLineMove(Hwnd hwnd, std::size_t caret, int lines) override;

  // How often the warning sound was given (input refused), for tests and diagnostics.
  int BeepCount() const;

 private:
  struct Impl;
  Win32Driver();
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_WIN32_DRIVER_H_
