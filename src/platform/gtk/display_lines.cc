#include "platform/gtk/display_lines.h"

#include <algorithm>
#include <iterator>

namespace quillan::platform::gtk {
namespace {

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The character that starts at `at`, and moves `at` past it. A malformed sequence counts as
// one character per byte, as the widget shows it.
std::uint32_t NextChar(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  std::uint32_t code = lead & (0x3F >> more);
  for (; more > 0 && at < utf8.size() && IsContinuation(utf8[at]); --more) {
    code = (code << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  }
  return code;
}

bool IsParagraphEnd(std::uint32_t c) { return c == '\n' || c == '\r' || c == 0x2029; }
bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Characters of the wide East Asian scripts, between which lines may break.
bool IsWide(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

bool IsOneOf(std::uint32_t c, std::u32string_view set) {
  return set.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// Closing punctuation stays with what it closes, opening punctuation with what it opens.
bool NoBreakBefore(std::uint32_t c) {
  return IsOneOf(c, U",.;:!?)]}%\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF1F\uFF01\uFF09\u300D"
                    U"\u300F\u300B\u3011\u3015\u3009\u2026\u2019\u201D\u00B7\uFF5E\u30FC");
}
bool NoBreakAfter(std::uint32_t c) {
  return IsOneOf(c, U"([{\uFF08\u300C\u300E\u300A\u3010\u3014\u3008\u2018\u201C");
}

bool BreakBetweenSlowly(std::uint32_t before, std::uint32_t after) {
  if (IsSpace(after)) return false;
  if (IsSpace(before)) return true;
  if (NoBreakBefore(after) || NoBreakAfter(before)) return false;
  return IsWide(before) || IsWide(after);
}

// The same for two ASCII characters, from a table (most of a long text is often ASCII).
class AsciiBreaks {
 public:
  AsciiBreaks() {
    for (std::uint32_t before = 0; before < 128; ++before) {
      for (std::uint32_t after = 0; after < 128; ++after) {
        table_[before][after] = BreakBetweenSlowly(before, after);
      }
    }
  }
  bool Between(std::uint32_t before, std::uint32_t after) const {
    if (before < 128 && after < 128) return table_[before][after];
    return BreakBetweenSlowly(before, after);
  }

 private:
  bool table_[128][128];
};

}  // namespace

int DisplayBreaks::WidgetOffsetOf(int text_offset) const {
  const auto before = std::upper_bound(breaks_.begin(), breaks_.end(), text_offset);
  return text_offset + static_cast<int>(before - breaks_.begin());
}

int DisplayBreaks::TextOffsetOf(int widget_offset) const {
  // Separator k stands at widget offset breaks_[k] + k; count those before the offset.
  int low = 0;
  int high = size();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (breaks_[static_cast<std::size_t>(middle)] + middle < widget_offset) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return widget_offset - low;
}

std::string DisplayBreaks::WidgetText(std::string_view utf8) const {
  if (breaks_.empty()) return std::string(utf8);
  std::string shown;
  shown.reserve(utf8.size() + breaks_.size());
  std::size_t next = 0;
  int offset = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    if (!IsContinuation(utf8[at])) {
      if (next < breaks_.size() && breaks_[next] == offset) {
        shown.push_back('\n');
        ++next;
      }
      ++offset;
    }
    shown.push_back(utf8[at]);
  }
  return shown;
}

std::string DisplayBreaks::TextOf(std::string_view widget_utf8, int start) const {
  if (breaks_.empty()) return std::string(widget_utf8);
  int k = 0;
  {
    int high = size();
    while (k < high) {
      const int middle = k + (high - k) / 2;
      if (breaks_[static_cast<std::size_t>(middle)] + middle < start) {
        k = middle + 1;
      } else {
        high = middle;
      }
    }
  }
  std::string text;
  text.reserve(widget_utf8.size());
  int offset = start;
  for (std::size_t at = 0; at < widget_utf8.size(); ++at) {
    if (IsContinuation(widget_utf8[at])) {
      text.push_back(widget_utf8[at]);
      continue;
    }
    if (k < size() && breaks_[static_cast<std::size_t>(k)] + k == offset) {
      ++k;
      ++offset;
      continue;  // a separator: one byte, "\n"
    }
    ++offset;
    text.push_back(widget_utf8[at]);
  }
  return text;
}

DisplayBreaks BreakLongParagraphs(std::string_view utf8, int line_width, const CharWidth& width) {
  std::vector<int> breaks;
  if (line_width <= 0) return DisplayBreaks();
  static const AsciiBreaks kAscii;
  int ascii_widths[128];
  std::fill(std::begin(ascii_widths), std::end(ascii_widths), -1);
  auto advance_of = [&](std::uint32_t c) {
    if (c >= 128) return width(c);
    if (ascii_widths[c] < 0) ascii_widths[c] = width(c);
    return ascii_widths[c];
  };
  std::size_t at = 0;
  int offset = 0;
  while (at < utf8.size()) {
    // One paragraph: greedy lines, each broken at its last break opportunity.
    const std::size_t kept = breaks.size();
    const int paragraph_start = offset;
    int line_start = offset;
    long long line_used = 0;
    int opportunity = -1;
    long long used_at_opportunity = 0;
    bool forced = false;
    std::uint32_t previous = 0;
    bool ended = false;
    while (at < utf8.size()) {
      const std::uint32_t c = NextChar(utf8, at);
      if (IsParagraphEnd(c)) {
        ++offset;
        ended = true;
        break;
      }
      if (offset > line_start && kAscii.Between(previous, c)) {
        opportunity = offset;
        used_at_opportunity = line_used;
      }
      const int advance = advance_of(c);
      // Spaces may hang past the end of a line, as they do when GTK wraps.
      // A break at the last opportunity may leave a word that still does not fit.
      while (!IsSpace(c) && offset > line_start && line_used + advance > line_width) {
        if (opportunity > line_start) {
          breaks.push_back(opportunity);
          line_used -= used_at_opportunity;
          line_start = opportunity;
        } else {
          breaks.push_back(offset);
          line_used = 0;
          line_start = offset;
          forced = true;
        }
        opportunity = -1;
      }
      line_used += advance;
      previous = c;
      ++offset;
    }
    const int length = offset - paragraph_start - (ended ? 1 : 0);
    if (length <= kLongParagraph && !forced) breaks.resize(kept);
  }
  return DisplayBreaks(std::move(breaks));
}

}  // namespace quillan::platform::gtk
