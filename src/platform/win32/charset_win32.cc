// The GBK conversions by Windows' own code page 936, so that a text converts exactly as the
// system's other programs convert it.
#include <algorithm>
#include <stdexcept>

#include "platform/charset.h"
#include "platform/os/memory.h"
#include "platform/win32/code_page.h"

namespace quillan::platform {

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::size_t> Utf8ToGbkInto(std::string_view utf8, std::span<char> out) {
  if (out.size() < utf8.size()) throw std::invalid_argument("Utf8ToGbkInto: out is too small");
  if (IsAscii(utf8)) {  // the same bytes in both code pages
    std::copy(utf8.begin(), utf8.end(), out.begin());
    return utf8.size();
  }
  std::optional<std::wstring> wide = os::win32::Utf8ToUtf16(utf8);
  if (!wide) return std::nullopt;
  std::optional<std::string> gbk = os::win32::Utf16ToGbk(*wide);
  os::win32::WipeWide(*wide);
  if (!gbk) return std::nullopt;
  // Every UTF-8 character that GBK holds takes no more bytes in GBK.
  const std::size_t length = gbk->size();
  std::copy(gbk->begin(), gbk->end(), out.begin());
  os::SecureZero(gbk->data(), gbk->size());
  return length;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  std::string out(utf8.size(), '\0');
  const std::optional<std::size_t> length = Utf8ToGbkInto(utf8, out);
  if (!length) return std::nullopt;
  out.resize(*length);
  return out;
}

GbkDecoding GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return {std::string(gbk), true};
  GbkDecoding result;
  std::wstring wide = os::win32::GbkToUtf16(gbk, &result.valid);
  result.utf8 = os::win32::Utf16ToUtf8(wide);
  os::win32::WipeWide(wide);
  return result;
}

}  // namespace quillan::platform
