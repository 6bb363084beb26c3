// The keyboard of the back end's windows. Every key press and release goes to the layer (to
// its focus window when that is in the same top-level window, else to the top-level window),
// so that native controls never edit by themselves; the characters that the desktop's
// keyboard layout or input method makes (WM_CHAR, WM_IME_CHAR) follow as the layer's
// character messages, after the key's WM_KEYDOWN, which says that the character comes. A
// character that GBK cannot hold is refused with the warning sound.
#ifndef QUILLAN_PLATFORM_WIN32_KEYBOARD_INPUT_H_
#define QUILLAN_PLATFORM_WIN32_KEYBOARD_INPUT_H_

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/types.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

class KeyboardInput {
 public:
  explicit KeyboardInput(std::function<void()> beep) : beep_(std::move(beep)) {}

  // A keyboard message of a native window, for the layer window `target`. True when taken
  // (the native window must not see it).
  bool OnMessage(Hwnd target, HWND native, UINT message, WPARAM wparam, LPARAM lparam);

  // Lets the keys held down go in the layer: their releases will go to another window.
  void ReleaseKeys();

  // The characters (WM_CHAR wparams) that the key about to be dispatched made, taken off the
  // queue right behind it by the back end's loop; the key's WM_KEYDOWN says whether one comes.
  // Without this (a key dispatched by another loop) the queue is looked at. Nothing after
  // the dispatch.
  void SetKeyCharacters(std::optional<std::vector<WPARAM>> characters);

 private:
  void OnCharacter(Hwnd target, wchar_t unit);

  std::function<void()> beep_;
  struct KeyDown {
    bool system;
    Hwnd target;
  };
  std::map<std::uint32_t, KeyDown> keys_down_;  // by virtual key
  std::optional<std::vector<WPARAM>> key_characters_;
  wchar_t high_surrogate_ = 0;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_KEYBOARD_INPUT_H_
