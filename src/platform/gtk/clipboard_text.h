// Clipboard text between the layer (GBK, lines ended by "\r\n") and the desktop's CLIPBOARD
// selection (UTF-8, lines ended by "\n").
#ifndef QUILLAN_PLATFORM_GTK_CLIPBOARD_TEXT_H_
#define QUILLAN_PLATFORM_GTK_CLIPBOARD_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillan::platform::gtk {

// The desktop's form of a layer text; bytes that are no valid GBK become U+FFFD.
std::string DesktopClipboardText(std::string_view gbk);

// The layer's form of a desktop text, nothing when GBK cannot hold one of its characters.
std::optional<std::string> LayerClipboardText(std::string_view utf8);

// The first character of a desktop text (valid UTF-8) that GBK cannot hold, as a code point;
// nothing when GBK holds them all. Linear in the text's length.
std::optional<char32_t> FirstCharacterGbkCannotHold(std::string_view utf8);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_CLIPBOARD_TEXT_H_
