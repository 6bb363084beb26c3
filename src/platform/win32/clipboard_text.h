// The desktop's clipboard for the layer: Unicode text (CF_UNICODETEXT) at the Windows
// boundary, GBK inside. A clipboard text that GBK cannot hold reads as no text, so that such
// a character never enters a box.
#ifndef QUILLAN_PLATFORM_WIN32_CLIPBOARD_TEXT_H_
#define QUILLAN_PLATFORM_WIN32_CLIPBOARD_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

// The clipboard text for a layer text: its UTF-16 form, line breaks kept as "\r\n".
std::wstring DesktopClipboardText(std::string_view gbk);
// The layer text for a clipboard text: a lone "\n" or "\r" (text from programs that break
// lines so) becomes "\r\n", as edit boxes break lines; nothing when GBK cannot hold it.
std::optional<std::string> LayerClipboardText(std::wstring_view text);

// The first character of a clipboard text that GBK cannot hold (a private-use character
// among them), as a code point; nothing when GBK holds them all. Linear in the text's length.
std::optional<char32_t> FirstCharacterGbkCannotHold(std::wstring_view text);

// The clipboard itself, opened for `owner` (another program may hold it for a moment: the
// calls try again for a while). Writing nothing empties it. False when it cannot be opened
// or written.
bool WriteClipboard(HWND owner, const std::optional<std::wstring>& text);
// Nothing when it holds no text or cannot be opened.
std::optional<std::wstring> ReadClipboard(HWND owner);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_CLIPBOARD_TEXT_H_
