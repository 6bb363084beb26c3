/*
 * Converts between the layer's GBK text and the clipboard's UTF-16 text: LayerClipboardText
 * normalises line breaks before converting, FirstCharacterGbkCannotHold finds what makes that
 * conversion fail, and WriteClipboard and ReadClipboard move CF_UNICODETEXT, opening the clipboard
 * with retries.
 */
#include "platform/win32/clipboard_text.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/gbk_text.h"

namespace quillan::platform::win32 {
namespace {

// Another program may hold the clipboard open; 50 attempts 10 ms apart wait about half a second
// before giving up.
constexpr int kOpenAttempts = 50;
constexpr DWORD kOpenRetryMs = 10;

bool Open(HWND owner) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (::OpenClipboard(owner)) return true;
    ::Sleep(kOpenRetryMs);
  }
  return false;
}

}  // namespace

std::wstring DesktopClipboardText(std::string_view gbk) { return GbkToUtf16(gbk); }

std::optional<std::string> LayerClipboardText(std::wstring_view text) {
  std::wstring lines;
  // Extra space for the longer line ends, for example 1700 units for a text of 1600.
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
    // A lone '\r', a lone '\n' and "\r\n" each become one "\r\n".
    if (unit == L'\r') {
      lines += L"\r\n";
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else if (unit == L'\n') {
      lines += L"\r\n";
    } else {
      lines.push_back(unit);
    }
  }
  return Utf16ToGbk(lines);
}

std::optional<char32_t> FirstCharacterGbkCannotHold(std::wstring_view text) {
  // Pieces of a few thousand units are converted whole; only the first piece that fails is
  // looked at character by character.
  constexpr std::size_t kPiece = 4096;
  auto is_high = [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  auto is_low = [](wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.size(), start + kPiece);
    // A surrogate pair stays in one piece.
    if (end < text.size() && is_low(text[end]) && is_high(text[end - 1])) ++end;
    if (!Utf16ToGbk(text.substr(start, end - start))) {
      for (std::size_t at = start; at < end;) {
        const bool pair = at + 1 < end && is_high(text[at]) && is_low(text[at + 1]);
        const std::size_t length = pair ? 2 : 1;
        if (!Utf16ToGbk(text.substr(at, length))) {
          if (!pair) return static_cast<char32_t>(text[at]);
          // Builds the code point from the pair: for example, 0xD83D 0xDE00 gives 0x10000 + (0x3D
          // << 10) + 0x200 = 0x1F600.
          return 0x10000 + ((static_cast<char32_t>(text[at]) - 0xD800) << 10) +
                 (static_cast<char32_t>(text[at + 1]) - 0xDC00);
        }
        at += length;
      }
    }
    start = end;
  }
  return std::nullopt;
}

bool WriteClipboard(HWND owner, const std::optional<std::wstring>& text) {
  if (!Open(owner)) return false;
  bool written = ::EmptyClipboard() != FALSE;
  if (written && text) {
    // The size counts the terminating null that c_str supplies.
    const std::size_t bytes = (text->size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* data = memory == nullptr ? nullptr : ::GlobalLock(memory);
    if (data == nullptr) {
      written = false;
    } else {
      std::memcpy(data, text->c_str(), bytes);
      ::GlobalUnlock(memory);
      // The clipboard owns the memory once it takes it.
      written = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    // Memory the clipboard did not take is freed here.
    if (!written && memory != nullptr) ::GlobalFree(memory);
  }
  ::CloseClipboard();
  return written;
}

std::optional<std::wstring> ReadClipboard(HWND owner) {
  if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !Open(owner)) return std::nullopt;
  std::optional<std::wstring> text;
  if (HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* data = static_cast<const wchar_t*>(::GlobalLock(memory))) {
      // The block may be larger than the text, so the length stops at the first null or at the end
      // of the block, whichever comes first.
      const std::size_t units = ::GlobalSize(memory) / sizeof(wchar_t);
      std::size_t length = 0;
      while (length < units && data[length] != L'\0') ++length;
      text.emplace(data, length);
      ::GlobalUnlock(memory);
    }
  }
  ::CloseClipboard();
  return text;
}

}  // namespace quillan::platform::win32
