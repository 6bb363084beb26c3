#include "platform/win32/keyboard_input.h"

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/messages.h"
#include "platform/win32/char_messages.h"

namespace quillan::platform::win32 {
namespace {

// The key of a character that an input method or another program made and that has no
// virtual key of its own.
constexpr std::uint32_t kVkProcessKey = 0xE5;
// Released, and down before: the lparam bits of a key-up.
constexpr LPARAM kReleaseBits = static_cast<LPARAM>(0xC0000001u);

bool Printable(WPARAM unit) { return unit >= 0x20 && unit != 0x7F; }

}  // namespace

bool KeyboardInput::OnMessage(Hwnd target, HWND native, UINT message, WPARAM wparam,
                              LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const bool system = message == WM_SYSKEYDOWN;
      auto key = static_cast<std::uint32_t>(wparam);
      bool delivered = false;
      if (key == VK_PACKET || key == VK_PROCESSKEY) {
        key = kVkProcessKey;
        delivered = true;
      } else if (!system && key_characters_) {
        for (WPARAM character : *key_characters_) delivered = delivered || Printable(character);
      } else if (!system) {
        // TranslateMessage has queued the key's character, if it makes one.
        MSG next;
        delivered = ::PeekMessageW(&next, native, WM_CHAR, WM_CHAR, PM_NOREMOVE) != FALSE &&
                    Printable(next.wParam);
      }
      key_characters_.reset();
      keys_down_[key] = KeyDown{system, target};
      PostInput(target, system ? kWmSysKeyDown : kWmKeyDown, key,
                lparam | (delivered ? kKeyCharDelivered : 0));
      // Alt+F4 also closes the window the desktop's way (a close request to the layer).
      return !(system && key == VK_F4);
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      auto key = static_cast<std::uint32_t>(wparam);
      if (key == VK_PACKET || key == VK_PROCESSKEY) key = kVkProcessKey;
      auto down = keys_down_.find(key);
      const Hwnd up_target = down == keys_down_.end() ? target : down->second.target;
      if (down != keys_down_.end()) keys_down_.erase(down);
      PostInput(up_target, message == WM_SYSKEYUP ? kWmSysKeyUp : kWmKeyUp, key, lparam);
      return true;
    }
    case WM_CHAR:
    case WM_IME_CHAR:
      // Control characters come from the layer's own translation of the key.
      if (Printable(wparam)) OnCharacter(target, static_cast<wchar_t>(wparam & 0xFFFF));
      return true;
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      return true;
    default:
      return false;
  }
}

void KeyboardInput::OnCharacter(Hwnd target, wchar_t unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_surrogate_ = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    // Outside the Basic Multilingual Plane: GBK has no such character.
    if (high_surrogate_ != 0) beep_();
    high_surrogate_ = 0;
    return;
  }
  high_surrogate_ = 0;
  std::optional<std::vector<CharMessage>> messages = CharMessagesOf(std::wstring_view(&unit, 1));
  if (!messages) {
    beep_();
    return;
  }
  PostCharMessages(target, *messages);
}

void KeyboardInput::SetKeyCharacters(std::optional<std::vector<WPARAM>> characters) {
  key_characters_ = std::move(characters);
}

void KeyboardInput::ReleaseKeys() {
  for (const auto& [key, down] : keys_down_) {
    PostInput(down.target, down.system ? kWmSysKeyUp : kWmKeyUp, key, kReleaseBits);
  }
  keys_down_.clear();
  high_surrogate_ = 0;
}

}  // namespace quillan::platform::win32
