// The headless back end: no display at all. Message boxes are recorded and answered from a
// script, the clipboard lives in the process, the screen has a fixed size. Used by the tests
// and by the command-line tool; tests drive it through Automation (automation.h).
#ifndef QUILLAN_PLATFORM_HEADLESS_HEADLESS_DRIVER_H_
#define QUILLAN_PLATFORM_HEADLESS_HEADLESS_DRIVER_H_

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/driver.h"

namespace quillan::platform::headless {

// A message box as it was shown, and the button id it returned.
struct ShownMessageBox {
  Hwnd owner = kNullHwnd;
  std::string text;
  std::string caption;
  std::uint32_t flags = 0;
  int answer = 0;
};

class HeadlessDriver final : public Driver {
 public:
  void OnWindowChanged(Hwnd hwnd, WindowChange change) override;
  bool ProcessEvents(int timeout_ms) override;
  void WakeUp() override;
  // Records the box and answers with the next scripted answer, or with the box's default
  // button when none is left.
  int ShowMessageBox(const MessageBoxRequest& request) override;
  void ClearClipboard() override;
  void SetClipboardText(std::string text) override;
  std::optional<std::string> ClipboardText() override;
  std::optional<char32_t> ClipboardRefusedCharacter() override;
  // The desktop's clipboard holds a text with `character`, which GBK cannot hold.
  void SetRefusedClipboardText(char32_t character);
  Size ScreenSize() override;
  Point CursorPos() override;
  void SetCursorPos(Point point) override;
  // Counts the warning sounds instead of making them.
  void Beep() override;
  // Records the document instead of opening it.
  bool OpenDocument(const std::string& path) override;

  void QueueMessageBoxAnswer(int button);
  std::vector<ShownMessageBox> ShownMessageBoxes() const;
  void ClearShownMessageBoxes();
  void SetScreenSize(Size size);
  int Beeps() const;
  std::vector<std::string> OpenedDocuments() const;

 private:
  mutable std::mutex mutex_;
  std::deque<int> answers_;
  std::vector<ShownMessageBox> shown_;
  std::optional<std::string> clipboard_;
  std::optional<char32_t> refused_;
  Size screen_{1024, 768};
  Point cursor_;
  int beeps_ = 0;
  std::vector<std::string> opened_;
};

}  // namespace quillan::platform::headless

#endif  // QUILLAN_PLATFORM_HEADLESS_HEADLESS_DRIVER_H_
