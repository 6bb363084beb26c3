#include "platform/win32/code_page.h"

#include "platform/os/memory.h"
#include "platform/win32/windows_api.h"

namespace quillan::os::win32 {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Windows' code page 936 gives the user-defined GBK areas characters of the private use area;
// other systems' GBK has no such characters. Such codes count as invalid, so that a text
// converts the same on every system (and a ciphertext decrypts to the same text).
bool IsPrivateUse(wchar_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; }

bool HasPrivateUse(std::wstring_view text) {
  for (const wchar_t unit : text) {
    if (IsPrivateUse(unit)) return true;
  }
  return false;
}

int ToInt(std::size_t n) { return n > 0x7FFFFFFF ? -1 : static_cast<int>(n); }

// One GBK character (one or two bytes) as its UTF-16 unit, or nothing when the bytes are not
// a character of the code page.
std::optional<wchar_t> DecodeOne(const char* bytes, int length) {
  wchar_t unit = 0;
  if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, length, &unit, 1) != 1 ||
      IsPrivateUse(unit)) {
    return std::nullopt;
  }
  return unit;
}

}  // namespace

std::optional<std::wstring> Utf8ToUtf16(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int length = ToInt(utf8.size());
  if (length < 0) return std::nullopt;
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, out.data(), units);
  return out;
}

std::string Utf16ToUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return std::string();
  const int length = ToInt(utf16.size());
  if (length < 0) return std::string();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr,
                                        nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::optional<std::string> Utf16ToGbk(std::wstring_view utf16) {
  if (utf16.empty()) return std::string();
  if (HasPrivateUse(utf16)) return std::nullopt;
  const int length = ToInt(utf16.size());
  if (length < 0) return std::nullopt;
  BOOL used_default = FALSE;
  // No best fit: a character without its own GBK bytes must not turn into a look-alike.
  const int bytes = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, utf16.data(), length,
                                        nullptr, 0, nullptr, &used_default);
  if (bytes <= 0 || used_default) return std::nullopt;
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, utf16.data(), length, out.data(), bytes,
                      nullptr, &used_default);
  // A character that the code page maps onto another one's bytes would come back changed:
  // refuse it rather than mangle it.
  bool valid = true;
  std::wstring back = GbkToUtf16(out, &valid);
  const bool same = valid && !used_default && back == utf16;
  WipeWide(back);
  if (!same) {
    SecureZero(out.data(), out.size());
    return std::nullopt;
  }
  return out;
}

std::wstring GbkToUtf16(std::string_view gbk, bool* valid) {
  if (valid != nullptr) *valid = true;
  std::wstring out;
  if (gbk.empty()) return out;
  const int length = ToInt(gbk.size());
  // The whole text at once when every byte belongs to a character, as almost every text does.
  if (length > 0) {
    const int units =
        MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), length, nullptr, 0);
    if (units > 0) {
      out.resize(static_cast<std::size_t>(units));
      MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), length, out.data(),
                          units);
      if (!HasPrivateUse(out)) return out;
      out.clear();
    }
  }
  // Otherwise a character at a time, each byte that starts none standing for one U+FFFD.
  out.reserve(gbk.size());
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (byte < 0x80) {
      out.push_back(static_cast<wchar_t>(byte));
      ++i;
      continue;
    }
    const bool lead = IsDBCSLeadByteEx(kGbkCodePage, byte) != 0;
    const int width = lead && i + 1 < gbk.size() ? 2 : 1;
    if (std::optional<wchar_t> unit = DecodeOne(gbk.data() + i, width)) {
      out.push_back(*unit);
      i += static_cast<std::size_t>(width);
    } else {
      out.push_back(kReplacement);
      if (valid != nullptr) *valid = false;
      ++i;
    }
  }
  return out;
}

std::wstring WidePath(const std::string& utf8) {
  std::optional<std::wstring> wide = Utf8ToUtf16(utf8);
  return wide ? *wide : std::wstring();
}

void WipeWide(std::wstring& text) {
  SecureZero(text.data(), text.size() * sizeof(wchar_t));
}

}  // namespace quillan::os::win32
