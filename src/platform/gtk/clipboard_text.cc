/*
 * Converts clipboard text between the layer's GBK with CRLF line ends and the desktop's UTF-8 with
 * LF line ends. It also finds the first character that GBK cannot encode.
 */
#include "platform/gtk/clipboard_text.h"

#include <glib.h>

#include <algorithm>

#include "platform/charset.h"

namespace quillan::platform::gtk {

std::string DesktopClipboardText(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk).utf8;
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Drops each CR that comes right before an LF, so "a\r\nb" becomes "a\nb"; a lone CR is kept.
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    text.push_back(utf8[i]);
  }
  return text;
}

std::optional<std::string> LayerClipboardText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size() + utf8.size() / 16);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Adds a CR before each LF that does not already follow one, so existing CRLF pairs are not
    // doubled.
    if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) text.push_back('\r');
    text.push_back(utf8[i]);
  }
  return Utf8ToGbk(text);
}

std::optional<char32_t> FirstCharacterGbkCannotHold(std::string_view utf8) {
  // Pieces of a few thousand characters are converted whole; only the first piece that fails
  // is looked at character by character.
  constexpr std::size_t kPiece = 4096;
  auto character_end = [&utf8](std::size_t at) {
    do {
      // Steps past the lead byte and then over any continuation bytes (10xxxxxx).
      ++at;
    } while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80);
    return at;
  };
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = std::min(utf8.size(), start + kPiece);
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    // Only a piece that fails as a whole is searched; every earlier piece converted, so the first
    // character found here is the first in the text.
    if (!Utf8ToGbk(utf8.substr(start, end - start))) {
      for (std::size_t at = start; at < end;) {
        const std::size_t next = character_end(at);
        const std::string_view character = utf8.substr(at, next - at);
        if (!Utf8ToGbk(character)) {
          return static_cast<char32_t>(g_utf8_get_char_validated(character.data(),
                                                                 static_cast<gssize>(character.size())));
        }
        at = next;
      }
    }
    start = end;
  }
  return std::nullopt;
}

}  // namespace quillan::platform::gtk
