#include "platform/win32/gbk_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {
namespace {

constexpr UINT kCodePage = 936;
constexpr wchar_t kReplacement = 0xFFFD;
constexpr int kLeadFirst = 0x81;
constexpr int kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFE;
constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;

// Code page 936 in both directions, read once from the system's own tables, so that the
// boxes take exactly the characters that the rest of the program converts.
struct CodePageTables {
  // The unit of a single byte (0 for none) and of each lead/trail pair.
  std::array<wchar_t, 256> single{};
  std::vector<wchar_t> pairs;
  // The GBK code of each unit: a single byte below 0x100, (lead << 8) | trail otherwise;
  // 0 for none (U+0000 itself is the byte 0).
  std::vector<std::uint16_t> codes;

  CodePageTables() : pairs((kLeadLast - kLeadFirst + 1) * kTrailCount), codes(0x10000) {
    for (int byte = 0; byte < 0x80; ++byte) {
      single[byte] = static_cast<wchar_t>(byte);
      codes[byte] = static_cast<std::uint16_t>(byte);
    }
    for (int byte = 0x80; byte < 0x100; ++byte) {
      if (byte >= kLeadFirst && byte <= kLeadLast) continue;
      const char in = static_cast<char>(byte);
      wchar_t out = 0;
      if (::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1 &&
          out != kReplacement && codes[out] == 0) {
        single[byte] = out;
        codes[out] = static_cast<std::uint16_t>(byte);
      }
    }
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
      for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
        if (trail == 0x7F) continue;
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        wchar_t out = 0;
        if (::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, in, 2, &out, 1) != 1 ||
            out == kReplacement || (out >= 0xD800 && out <= 0xDFFF)) {
          continue;
        }
        pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] = out;
        // The first code of a character that has two stays its code.
        if (codes[out] == 0 && out >= 0x80) codes[out] = static_cast<std::uint16_t>((lead << 8) | trail);
      }
    }
  }

  // The unit of the pair, 0 when it is no character.
  wchar_t Pair(unsigned char lead, unsigned char trail) const {
    if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast) {
      return 0;
    }
    return pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
  }
};

const CodePageTables& Tables() {
  static const CodePageTables* const tables = new CodePageTables();
  return *tables;
}

}  // namespace

std::optional<std::string> Utf16ToGbk(std::wstring_view text) {
  const CodePageTables& tables = Tables();
  std::string gbk;
  gbk.reserve(text.size() * 2);
  for (wchar_t unit : text) {
    if (unit == 0) {
      gbk.push_back('\0');
      continue;
    }
    const std::uint16_t code = tables.codes[static_cast<std::uint16_t>(unit)];
    if (code == 0) return std::nullopt;
    if (code >= 0x100) gbk.push_back(static_cast<char>(code >> 8));
    gbk.push_back(static_cast<char>(code & 0xFF));
  }
  return gbk;
}

std::wstring GbkToUtf16(std::string_view gbk) { return ShownText(gbk).utf16(); }

ShownText::ShownText(std::string_view gbk) : gbk_(gbk) {
  const CodePageTables& tables = Tables();
  utf16_.reserve(gbk_.size());
  unit_starts_.reserve(gbk_.size() + 1);
  std::size_t in = 0;
  while (in < gbk_.size()) {
    const auto byte = static_cast<unsigned char>(gbk_[in]);
    unit_starts_.push_back(in);
    if (byte >= kLeadFirst && byte <= kLeadLast && in + 1 < gbk_.size()) {
      const wchar_t pair = tables.Pair(byte, static_cast<unsigned char>(gbk_[in + 1]));
      if (pair != 0) {
        utf16_.push_back(pair);
        in += 2;
        continue;
      }
    }
    const wchar_t single = tables.single[byte];
    utf16_.push_back(single != 0 || byte == 0 ? single : kReplacement);
    ++in;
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
