/*
 * Converts the whole text to GBK once and walks the bytes: a two-byte character goes out as one
 * IME character, any other high byte goes as one alone, and tabs and printable ASCII go as
 * WM_CHAR.
 */
#include "platform/win32/char_messages.h"

#include <string>

#include "platform/driver.h"
#include "platform/messages.h"
#include "platform/win32/gbk_text.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

std::optional<std::vector<CharMessage>> CharMessagesOf(std::wstring_view text) {
  std::optional<std::string> gbk = Utf16ToGbk(text);
  if (!gbk) return std::nullopt;
  // The text may be a password typed or set into its box.
  struct Wiper {
    std::string& bytes;
    // Wipes the converted copy on every way out of the function, including when push_back throws.
    ~Wiper() { ::SecureZeroMemory(bytes.data(), bytes.size()); }
  } wiper{*gbk};
  std::vector<CharMessage> messages;
  const std::string& bytes = *gbk;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // Utf16ToGbk gives only whole characters: a byte 0x81-0xFE leads a double-byte one.
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      // For example, the bytes 0xC4 0xE3 give wparam 0xC4E3, with the lead byte in the high half.
      messages.push_back({kWmImeChar, (WParam{byte} << 8) | trail});
      ++i;
    } else if (byte >= 0x80) {
      messages.push_back({kWmImeChar, byte});
    } else if (byte == '\r' || byte == '\n') {
      // "\r\n" takes both bytes, so it yields one message and not two.
      if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      messages.push_back({kWmChar, '\r'});
    } else if (byte == '\t' || (byte >= 0x20 && byte != 0x7F)) {
      messages.push_back({kWmChar, byte});
    }
  }
  return messages;
}

void PostCharMessages(Hwnd target, const std::vector<CharMessage>& messages) {
  for (const CharMessage& message : messages) PostInput(target, message.message, message.wparam, 1);
}

}  // namespace quillan::platform::win32
