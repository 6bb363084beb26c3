// The messages that carry text from the desktop (typed, committed by an input method, set or
// pasted natively by another program) into a window of the layer, one character at a time.
#ifndef QUILLAN_PLATFORM_WIN32_CHAR_MESSAGES_H_
#define QUILLAN_PLATFORM_WIN32_CHAR_MESSAGES_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace quillan::platform::win32 {

struct CharMessage {
  std::uint32_t message = 0;  // WM_CHAR for ASCII, kWmImeChar for a GBK character
  WParam wparam = 0;          // the byte, or the GBK character (lead byte in bits 8-15)
  friend bool operator==(const CharMessage&, const CharMessage&) = default;
};

// The messages for a UTF-16 text: a line break ("\r\n", "\n" or "\r") becomes one '\r', the
// Enter key's character; other control characters are dropped, so that text set from outside
// cannot act as editing keys. Nothing when a character has no GBK form: the whole text is
// refused rather than entered in part.
std::optional<std::vector<CharMessage>> CharMessagesOf(std::wstring_view text);

// Posts the messages to the layer window.
void PostCharMessages(Hwnd target, const std::vector<CharMessage>& messages);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_CHAR_MESSAGES_H_
