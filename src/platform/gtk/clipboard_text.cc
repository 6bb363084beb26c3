#include "platform/gtk/clipboard_text.h"

#include "platform/charset.h"

namespace quillan::platform::gtk {

std::string DesktopClipboardText(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk).utf8;
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    text.push_back(utf8[i]);
  }
  return text;
}

std::optional<std::string> LayerClipboardText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size() + utf8.size() / 16);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) text.push_back('\r');
    text.push_back(utf8[i]);
  }
  return Utf8ToGbk(text);
}

}  // namespace quillan::platform::gtk
