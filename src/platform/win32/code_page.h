// Conversions between the texts of the system's APIs (UTF-16) and the program's (UTF-8 for
// paths and terminals, GBK for runtime texts), by the system's own code pages. Windows' code
// page 936 holds only characters of the Basic Multilingual Plane, one UTF-16 unit each.
#ifndef QUILLAN_PLATFORM_WIN32_CODE_PAGE_H_
#define QUILLAN_PLATFORM_WIN32_CODE_PAGE_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillan::os::win32 {

inline constexpr unsigned kGbkCodePage = 936;

// UTF-16 of a UTF-8 text; nothing when the text is not valid UTF-8.
std::optional<std::wstring> Utf8ToUtf16(std::string_view utf8);
// UTF-8 of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::wstring_view utf16);

// GBK bytes of a UTF-16 text, or nothing when a character has no GBK form or would come back
// as another one: a text is taken whole or not at all.
std::optional<std::string> Utf16ToGbk(std::wstring_view utf16);
// UTF-16 of a GBK text; a byte that starts no valid character becomes one U+FFFD (and *valid,
// when given, false) and decoding goes on at the next byte.
std::wstring GbkToUtf16(std::string_view gbk, bool* valid = nullptr);

// A UTF-8 path as the wide path that the system's file functions take; a path that is not
// valid UTF-8 gives an empty one, which names no file.
std::wstring WidePath(const std::string& utf8);

// Zeroes a wide text's characters in place (for texts that may be passwords).
void WipeWide(std::wstring& text);

}  // namespace quillan::os::win32

#endif  // QUILLAN_PLATFORM_WIN32_CODE_PAGE_H_
