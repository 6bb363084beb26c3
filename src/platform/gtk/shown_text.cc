/*
 * Builds the UTF-8 a widget shows for GBK bytes, together with the start byte of every shown
 * character, and maps offsets both ways through that table. ChangedSpanOf compares two UTF-8 texts
 * and finds the smallest character span whose replacement turns one into the other. A pure ASCII
 * text skips the table, because its bytes and characters coincide.
 */
#include "platform/gtk/shown_text.h"

#include <algorithm>

#include "platform/charset.h"

namespace quillan::platform::gtk {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Bytes of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

int CharCountOf(std::string_view utf8) {
  int count = 0;
  for (char byte : utf8) count += IsContinuation(byte) ? 0 : 1;
  return count;
}

}  // namespace

ShownText::ShownText(std::string_view gbk, bool crlf_as_line_break)
    : gbk_(gbk), crlf_as_line_break_(crlf_as_line_break) {
  // Under crlf_as_line_break a '\r' rules out the shortcut, because a CRLF pair becomes one shown
  // character and breaks the one-to-one mapping.
  ascii_ = std::all_of(gbk_.begin(), gbk_.end(), [crlf_as_line_break](char byte) {
    return static_cast<unsigned char>(byte) < 0x80 && !(crlf_as_line_break && byte == '\r');
  });
  if (ascii_) {
    utf8_ = gbk_;
    return;
  }
  // One decoding of the whole text, walked beside the bytes: iconv reads a double-byte
  // character only from a lead byte 0x81-0xFE, and gives U+FFFD for one byte otherwise.
  const std::string decoded = GbkToUtf8(gbk_).utf8;
  utf8_.reserve(decoded.size());
  char_starts_.reserve(gbk_.size() + 1);
  std::size_t in = 0;
  std::size_t out = 0;
  // Both cursors advance together, one shown character per step, so every entry of char_starts_
  // lines up with a character of utf8_.
  while (in < gbk_.size() && out < decoded.size()) {
    const auto byte = static_cast<unsigned char>(gbk_[in]);
    const std::size_t out_length = Utf8Length(static_cast<unsigned char>(decoded[out]));
    const std::string_view shown(decoded.data() + out, out_length);
    char_starts_.push_back(in);
    // The pair is two GBK bytes and two one-byte characters in the decoded text; it shows as one
    // '\n' and takes a single entry in char_starts_.
    if (crlf_as_line_break_ && byte == '\r' && in + 1 < gbk_.size() && gbk_[in + 1] == '\n') {
      utf8_.push_back('\n');
      in += 2;
      out += 2;
      continue;
    }
    utf8_.append(shown);
    // A byte below 0x81, 0xFF, or any byte shown as U+FFFD stands alone. Otherwise the lead takes
    // the next byte as its trail, unless it is the last byte. Example: 'A', 0xC4, 0xE3 give starts
    // 0 and 1, then the end 3.
    const bool single = byte < 0x81 || byte == 0xFF || shown == kReplacement;
    in += single || in + 1 == gbk_.size() ? 1 : 2;
    out += out_length;
  }
  // The end entry makes CharCount equal to size minus one and gives the last character an end.
  char_starts_.push_back(gbk_.size());
}

int ShownText::CharOffsetOf(std::size_t byte_offset) const {
  // Offsets at or past the end map to CharCount, not to a character.
  if (byte_offset >= gbk_.size()) return CharCount();
  if (ascii_) return static_cast<int>(byte_offset);
  // upper_bound finds the first start beyond the offset, and the entry before it is the holding
  // character. Byte 2 of starts {0, 1, 3} gives character 1.
  auto it = std::upper_bound(char_starts_.begin(), char_starts_.end(), byte_offset);
  return static_cast<int>(it - char_starts_.begin()) - 1;
}

std::size_t ShownText::ByteOffsetOf(int char_offset) const {
  if (char_offset <= 0) return 0;
  if (char_offset >= CharCount()) return gbk_.size();
  if (ascii_) return static_cast<std::size_t>(char_offset);
  // char_offset is here within 1 to CharCount minus 1, so the index stays inside the table.
  return char_starts_[static_cast<std::size_t>(char_offset)];
}

ChangedSpan ChangedSpanOf(std::string_view before, std::string_view after) {
  // The common prefix is found first, in bytes; the suffix is then sought only in what the prefix
  // leaves.
  std::size_t prefix = 0;
  const std::size_t shorter = std::min(before.size(), after.size());
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  // Back to a character boundary in both texts (the bytes before it are the same).
  while (prefix > 0 && ((prefix < before.size() && IsContinuation(before[prefix])) ||
                        (prefix < after.size() && IsContinuation(after[prefix])))) {
    --prefix;
  }
  std::size_t suffix = 0;
  // room stops the suffix from overlapping the prefix in the shorter text. "aa" to "aaa" gives
  // prefix 2, suffix 0, start 2, removed 0 and inserted "a".
  const std::size_t room = shorter - prefix;
  while (suffix < room && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  while (suffix > 0 && IsContinuation(before[before.size() - suffix])) --suffix;
  ChangedSpan span;
  // Widgets take character offsets, so the byte spans are counted as characters; every byte but a
  // continuation byte counts.
  span.start = CharCountOf(before.substr(0, prefix));
  span.removed = CharCountOf(before.substr(prefix, before.size() - suffix - prefix));
  span.inserted = std::string(after.substr(prefix, after.size() - suffix - prefix));
  return span;
}

}  // namespace quillan::platform::gtk
