#include "platform/win32/gbk_text.h"

#include <algorithm>
#include <array>

#include "platform/win32/code_page.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// The lead bytes of double-byte characters, as the conversion sees them.
struct LeadBytes {
  std::array<bool, 256> lead{};
  LeadBytes() {
    for (int byte = 0x80; byte < 0x100; ++byte) {
      lead[byte] = ::IsDBCSLeadByteEx(os::win32::kGbkCodePage, static_cast<BYTE>(byte)) != 0;
    }
  }
};

bool IsLeadByte(unsigned char byte) {
  static const LeadBytes* const bytes = new LeadBytes();
  return bytes->lead[byte];
}

}  // namespace

// The one conversion of the program (platform/win32/code_page.h), so that a box takes exactly
// the texts that the rest of the program converts: GBK's user-defined areas, which code page
// 936 maps to private-use characters, are no characters here either.
std::optional<std::string> Utf16ToGbk(std::wstring_view text) {
  return os::win32::Utf16ToGbk(text);
}

std::wstring GbkToUtf16(std::string_view gbk) { return os::win32::GbkToUtf16(gbk); }

ShownText::ShownText(std::string_view gbk) : gbk_(gbk), utf16_(os::win32::GbkToUtf16(gbk)) {
  // Each unit stands for one character of the text: one byte, or a lead byte and its trail,
  // or one byte that starts no character (shown as U+FFFD; decoding goes on at the next byte).
  // A double-byte character is never U+FFFD, so the units say where each one starts.
  unit_starts_.reserve(utf16_.size() + 1);
  std::size_t in = 0;
  for (const wchar_t unit : utf16_) {
    unit_starts_.push_back(std::min(in, gbk_.size()));
    if (in >= gbk_.size()) continue;  // (never: a unit per character)
    const auto byte = static_cast<unsigned char>(gbk_[in]);
    in += byte >= 0x80 && IsLeadByte(byte) && in + 1 < gbk_.size() && unit != kReplacement ? 2 : 1;
  }
  unit_starts_.push_back(gbk_.size());
}

ShownText::~ShownText() { Wipe(); }

ShownText& ShownText::operator=(ShownText&& other) noexcept {
  if (this != &other) {
    Wipe();
    gbk_ = std::move(other.gbk_);
    utf16_ = std::move(other.utf16_);
    unit_starts_ = std::move(other.unit_starts_);
  }
  return *this;
}

void ShownText::Wipe() {
  ::SecureZeroMemory(gbk_.data(), gbk_.size());
  WipeText(utf16_);
}

void WipeText(std::wstring& text) { ::SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t)); }

std::size_t ShownText::UnitOffsetOf(std::size_t byte_offset) const {
  if (byte_offset >= gbk_.size()) return utf16_.size();
  auto it = std::upper_bound(unit_starts_.begin(), unit_starts_.end(), byte_offset);
  return static_cast<std::size_t>(it - unit_starts_.begin()) - 1;
}

std::size_t ShownText::ByteOffsetOf(std::size_t unit_offset) const {
  if (unit_offset >= utf16_.size()) return gbk_.size();
  return unit_starts_[unit_offset];
}

ChangedSpan ChangedSpanOf(std::wstring_view before, std::wstring_view after) {
  std::size_t prefix = 0;
  const std::size_t shorter = std::min(before.size(), after.size());
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  const std::size_t room = shorter - prefix;
  while (suffix < room && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  // A line break is never split: the box keeps "\r\n" together.
  if (suffix > 0) {
    const std::size_t suffix_start = before.size() - suffix;
    if (before[suffix_start] == L'\n' && suffix_start > 0 && before[suffix_start - 1] == L'\r') {
      --suffix;
    }
  }
  if (prefix > 0 && before[prefix - 1] == L'\r') --prefix;
  ChangedSpan span;
  span.start = prefix;
  span.removed = before.size() - suffix - prefix;
  span.inserted = std::wstring(after.substr(prefix, after.size() - suffix - prefix));
  return span;
}

}  // namespace quillan::platform::win32
