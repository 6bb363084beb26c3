/*
 * Drives the headless back end the way a user would. Install makes a HeadlessDriver, hands it to
 * the layer with SetDriver, and returns an Automation that shares ownership of it. TypeText,
 * PressKey and Click check the target with IsWindow and then only post messages with PostInput, so
 * nothing reaches the window until its thread's loop runs. The other methods forward to the
 * driver, whose lock orders them against the code under test.
 */
#include "platform/headless/automation.h"

#include <utility>

#include "platform/driver.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace quillan::platform::headless {
namespace {

// Key message lparam: repeat count 1; a release also has the previous-state and transition
// bits; bit 29 marks a key pressed with Alt held.
constexpr LParam kKeyPressed = 1;
constexpr LParam kKeyReleased = static_cast<LParam>(0xC0000001u);
constexpr LParam kAltHeld = 1 << 29;

struct Modifier {
  std::uint32_t flag;
  std::uint32_t key;
};
// Listed in press order; PressKey releases them by walking this array backwards.
constexpr Modifier kModifiers[] = {
    {kModShift, kVkShift}, {kModControl, kVkControl}, {kModAlt, kVkMenu}};

}  // namespace

Automation Automation::Install() {
  auto driver = std::make_shared<HeadlessDriver>();
  SetDriver(driver);
  return Automation(std::move(driver));
}

Automation::Automation(std::shared_ptr<HeadlessDriver> driver) : driver_(std::move(driver)) {}

bool Automation::TypeText(Hwnd target, std::string_view text) {
  if (!IsWindow(target)) return false;
  for (char byte : text) {
    // The cast keeps bytes of 0x80 and above, such as both bytes of a double-byte character,
    // positive instead of sign-extending them into the wparam.
    PostInput(target, kWmChar, static_cast<unsigned char>(byte), kKeyPressed);
  }
  return true;
}

bool Automation::PressKey(Hwnd target, std::uint32_t virtual_key, std::uint32_t modifiers) {
  if (!IsWindow(target)) return false;
  // One Alt flag switches every message to the system forms. For Control plus Alt and key S the
  // order is: Control system-down with the Alt bit, Alt system-down, S system down and up, then
  // Alt plain key-up without the Alt bit, then Control system-up with the Alt bit.
  bool alt = (modifiers & kModAlt) != 0;
  std::uint32_t down = alt ? kWmSysKeyDown : kWmKeyDown;
  std::uint32_t up = alt ? kWmSysKeyUp : kWmKeyUp;
  LParam alt_bit = alt ? kAltHeld : 0;
  for (const Modifier& modifier : kModifiers) {
    if ((modifiers & modifier.flag) == 0) continue;
    bool is_alt = modifier.key == kVkMenu;
    PostInput(target, is_alt ? kWmSysKeyDown : down, modifier.key,
              kKeyPressed | (is_alt ? kAltHeld : alt_bit));
  }
  PostInput(target, down, virtual_key, kKeyPressed | alt_bit);
  PostInput(target, up, virtual_key, kKeyReleased | alt_bit);
  for (auto it = std::rbegin(kModifiers); it != std::rend(kModifiers); ++it) {
    if ((modifiers & it->flag) == 0) continue;
    // Alt itself is released with a plain key-up message.
    bool is_alt = it->key == kVkMenu;
    PostInput(target, is_alt ? kWmKeyUp : up, it->key, kKeyReleased | (is_alt ? 0 : alt_bit));
  }
  return true;
}

bool Automation::Click(Hwnd target, int x, int y, std::uint32_t modifiers) {
  if (!IsWindow(target)) return false;
  WParam keys = 0;
  if ((modifiers & kModShift) != 0) keys |= kMkShift;
  if ((modifiers & kModControl) != 0) keys |= kMkControl;
  // Each coordinate keeps its low 16 bits, so -1 travels as 0xFFFF.
  LParam position = MakeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
  // Only the down message carries kMkLButton, since by the up message the button is no longer
  // held.
  PostInput(target, kWmLButtonDown, keys | kMkLButton, position);
  PostInput(target, kWmLButtonUp, keys, position);
  return true;
}

void Automation::AnswerMessageBox(int button) { driver_->QueueMessageBoxAnswer(button); }

std::vector<ShownMessageBox> Automation::MessageBoxes() const {
  return driver_->ShownMessageBoxes();
}

std::optional<ShownMessageBox> Automation::LastMessageBox() const {
  std::vector<ShownMessageBox> shown = driver_->ShownMessageBoxes();
  if (shown.empty()) return std::nullopt;
  return shown.back();
}

void Automation::ClearMessageBoxes() { driver_->ClearShownMessageBoxes(); }

void Automation::SetClipboardText(std::string text) { driver_->SetClipboardText(std::move(text)); }

std::optional<std::string> Automation::ClipboardText() const { return driver_->ClipboardText(); }

void Automation::SetScreenSize(Size size) { driver_->SetScreenSize(size); }

}  // namespace quillan::platform::headless
