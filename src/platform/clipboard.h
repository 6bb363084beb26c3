// The clipboard, text only (kCfText: GBK bytes). As in Win32 it must be opened before use and
// only one opener holds it at a time: a second OpenClipboard fails until CloseClipboard.
// Safe to call from any thread; the data lives in the back end (headless: in the process).
#ifndef QUILLAN_PLATFORM_CLIPBOARD_H_
#define QUILLAN_PLATFORM_CLIPBOARD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace quillan::platform {

inline constexpr std::uint32_t kCfText = 1;

// Opens the clipboard for the calling thread, `owner` (may be kNullHwnd) becoming its owner.
// False while it is open (by any thread still running) or when `owner` is given and is not
// a window.
bool OpenClipboard(Hwnd owner);
// Closes it. False unless the calling thread has it open.
bool CloseClipboard();
// Removes all data. False unless the calling thread has it open.
bool EmptyClipboard();
// Puts text on the clipboard; the text ends at its first zero byte, as CF_TEXT data does.
// False unless the calling thread has it open, or for a format other than kCfText.
bool SetClipboardData(std::uint32_t format, std::string_view data);
// The text on the clipboard; nullopt unless the calling thread has it open, or when it holds
// no data of that format.
std::optional<std::string> GetClipboardData(std::uint32_t format);
// Why the calling thread's last GetClipboardData read no text although the desktop's
// clipboard held one: its first character that GBK cannot hold. Nothing when that read found
// text, or found none to refuse.
std::optional<char32_t> ClipboardRefusal();
// Whether data of the format is on the clipboard; needs no open clipboard.
bool IsClipboardFormatAvailable(std::uint32_t format);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CLIPBOARD_H_
