// The GTK 3 back end of the window layer: a GtkWindow per top-level window, GTK widgets for
// the controls, GTK's main loop pumped from the layer's message loop, and UTF-8 <-> GBK at
// every text boundary. The thread that creates it is the GTK thread; GTK is called on that
// thread only, changes made on other threads are queued and shown there.
//
//   if (auto driver = gtk::GtkDriver::Create()) platform::SetDriver(driver);
#ifndef QUILLAN_PLATFORM_GTK_GTK_DRIVER_H_
#define QUILLAN_PLATFORM_GTK_GTK_DRIVER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/driver.h"

namespace quillan::platform::gtk {

class GtkDriver final : public Driver {
 public:
  // Initialises GTK on the calling thread, which becomes the GTK thread. Null when there is
  // no display to open. One per process.
  static std::shared_ptr<GtkDriver> Create();
  ~GtkDriver() override;
  GtkDriver(const GtkDriver&) = delete;
  GtkDriver& operator=(const GtkDriver&) = delete;

  void OnWindowChanged(Hwnd hwnd, WindowChange change) override;
  bool ProcessEvents(int timeout_ms) override;
  void WakeUp() override;
  int ShowMessageBox(const MessageBoxRequest& request) override;
  void ClearClipboard() override;
  void SetClipboardText(std::string text) override;
  std::optional<std::string> ClipboardText() override;
  std::optional<char32_t> ClipboardRefusedCharacter() override;
  Size ScreenSize() override;
  int PixelsPerInch() override { return 96; }
  Point CursorPos() override;
  void SetCursorPos(Point point) override;
  void Beep() override;
  std::optional<std::size_t> CaretAfterLineMove(Hwnd hwnd, std::size_t caret, int lines) override;

  // How often the warning sound was given (input refused), for tests and diagnostics.
  int BeepCount() const;
  // Whether the busy pointer shows now (the layer's thread stays away from the event loop).
  bool BusyPointerShown() const;

 private:
  struct Impl;
  GtkDriver();
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_GTK_DRIVER_H_
