// The automation interface of the headless back end: what a test does in place of a user.
// It types, presses keys and clicks (as input queued for the window's thread, to be picked
// up by that thread's message loop), answers message boxes and reads what they showed, and
// reaches the clipboard.
//
//   auto automation = headless::Automation::Install();
//   automation.AnswerMessageBox(kIdNo);          // for the next box
//   ... run the code under test ...
//   EXPECT_EQ(automation.LastMessageBox()->caption, "...");
#ifndef QUILLAN_PLATFORM_HEADLESS_AUTOMATION_H_
#define QUILLAN_PLATFORM_HEADLESS_AUTOMATION_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/types.h"

namespace quillan::platform::headless {

// Modifier keys held during PressKey and Click.
inline constexpr std::uint32_t kModShift = 1;
inline constexpr std::uint32_t kModControl = 2;
inline constexpr std::uint32_t kModAlt = 4;

class Automation {
 public:
  // Installs a fresh headless driver as the layer's back end and returns its automation.
  static Automation Install();
  explicit Automation(std::shared_ptr<HeadlessDriver> driver);

  // Each returns false (and queues nothing) when the target is not a window.
  // Types GBK text into the window: one WM_CHAR per byte (a double-byte character gives two,
  // as an input method delivers it to a GBK window).
  bool TypeText(Hwnd target, std::string_view text);
  // Presses and releases a key (WM_KEYDOWN, WM_KEYUP) with the modifiers held around it
  // (WM_SYSKEYDOWN/UP while Alt is held); TranslateMessage makes the character.
  bool PressKey(Hwnd target, std::uint32_t virtual_key, std::uint32_t modifiers = 0);
  // A left click at (x, y) in the window's client coordinates: WM_LBUTTONDOWN, WM_LBUTTONUP,
  // with kMkShift/kMkControl in wparam for the Shift and Control modifiers.
  bool Click(Hwnd target, int x, int y, std::uint32_t modifiers = 0);

  // Scripts the answer (a button id) of the next message box; answers are used in order.
  void AnswerMessageBox(int button);
  std::vector<ShownMessageBox> MessageBoxes() const;
  std::optional<ShownMessageBox> LastMessageBox() const;
  void ClearMessageBoxes();

  // The clipboard store, bypassing the open/close rules (as another program would).
  void SetClipboardText(std::string text);
  std::optional<std::string> ClipboardText() const;
  // Another program put a text with `character` on the clipboard, which GBK cannot hold.
  void SetRefusedClipboardText(char32_t character) {
    driver_->SetRefusedClipboardText(character);
  }

  void SetScreenSize(Size size);
  // How often the warning sound was asked for (a refused key or paste).
  int Beeps() const { return driver_->Beeps(); }
  // The documents the program asked the desktop to open (help files).
  std::vector<std::string> OpenedDocuments() const { return driver_->OpenedDocuments(); }

  HeadlessDriver& driver() const { return *driver_; }

 private:
  std::shared_ptr<HeadlessDriver> driver_;
};

}  // namespace quillan::platform::headless

#endif  // QUILLAN_PLATFORM_HEADLESS_AUTOMATION_H_
