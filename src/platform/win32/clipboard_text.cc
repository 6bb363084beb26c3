#include "platform/win32/clipboard_text.h"

#include <cstring>

#include "platform/win32/gbk_text.h"

namespace quillan::platform::win32 {
namespace {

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
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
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

bool WriteClipboard(HWND owner, const std::optional<std::wstring>& text) {
  if (!Open(owner)) return false;
  bool written = ::EmptyClipboard() != FALSE;
  if (written && text) {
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
