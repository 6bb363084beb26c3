/*
 * Splits GBK text into characters of one or two bytes and converts or compares case character by
 * character. Every walk starts at a known character start and moves on by GbkCharLength, so a
 * trail byte that looks like an ASCII letter stays inside its double-byte character. FoldedAt
 * lowers only single-byte letters, and CompareChars orders the folded characters.
 */
#include "platform/controls/gbk_characters.h"

#include <algorithm>

namespace quillan::platform::controls {
namespace {

unsigned char ByteAt(std::string_view text, std::size_t position) {
  return static_cast<unsigned char>(text[position]);
}

unsigned char LowerAscii(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// One character of a text with the case of an ASCII letter folded away.
struct FoldedChar {
  unsigned char first = 0;
  unsigned char second = 0;
  std::size_t length = 0;
};

// A double-byte character keeps both bytes unchanged; only a single byte is folded, with second
// left at 0.
FoldedChar FoldedAt(std::string_view text, std::size_t position) {
  std::size_t length = GbkCharLength(text, position);
  if (length == 2) return FoldedChar{ByteAt(text, position), ByteAt(text, position + 1), 2};
  return FoldedChar{LowerAscii(ByteAt(text, position)), 0, 1};
}

// Orders characters as their folded bytes would be ordered.
int CompareChars(const FoldedChar& a, const FoldedChar& b) {
  if (a.first != b.first) return a.first < b.first ? -1 : 1;
  // A lone lead byte at the end of a text has length 1, so with the same first byte it sorts
  // before the double-byte character: 0x81 alone comes before 0x81 0x40.
  if (a.length != b.length) return a.length < b.length ? -1 : 1;
  if (a.second != b.second) return a.second < b.second ? -1 : 1;
  return 0;
}

}  // namespace

std::size_t GbkCharLength(std::string_view text, std::size_t position) {
  // A lead byte that is the text's last byte, or is followed by a byte outside the trail range,
  // counts as a character of one byte.
  if (IsGbkLeadByte(ByteAt(text, position)) && position + 1 < text.size() &&
      IsGbkTrailByte(ByteAt(text, position + 1))) {
    return 2;
  }
  return 1;
}

std::size_t GbkCharStartAtOrBefore(std::string_view text, std::size_t from, std::size_t position) {
  position = std::min(position, text.size());
  std::size_t start = from;
  while (start < position) {
    std::size_t next = start + GbkCharLength(text, start);
    // Stops before a character that would cross `position`: for B0 A1 'a' with from 0 and position
    // 1, next is 2, so the result is 0.
    if (next > position) break;
    start = next;
  }
  return start;
}

std::size_t GbkFittingPrefix(std::string_view text, std::size_t max_bytes) {
  if (max_bytes >= text.size()) return text.size();
  return GbkCharStartAtOrBefore(text, 0, max_bytes);
}

void ConvertAsciiCase(std::string& text, bool to_upper) {
  for (std::size_t position = 0; position < text.size();) {
    std::size_t length = GbkCharLength(text, position);
    char& byte = text[position];
    if (length == 1) {
      if (to_upper && byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
      if (!to_upper && byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
    }
    position += length;
  }
}

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    FoldedChar x = FoldedAt(a, i);
    FoldedChar y = FoldedAt(b, j);
    if (int order = CompareChars(x, y); order != 0) return order;
    i += x.length;
    j += y.length;
  }
  // When one text runs out first, the longer one is greater; zero only when both end together.
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (j < prefix.size()) {
    // A text shorter than the prefix cannot start with it.
    if (i >= text.size()) return false;
    FoldedChar x = FoldedAt(text, i);
    FoldedChar y = FoldedAt(prefix, j);
    if (CompareChars(x, y) != 0) return false;
    i += x.length;
    j += y.length;
  }
  return true;
}

}  // namespace quillan::platform::controls
