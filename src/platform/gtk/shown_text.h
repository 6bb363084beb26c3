// A layer text (GBK bytes) as a GTK text widget shows it (UTF-8), with the mapping between the
// layer's byte offsets and the widget's character offsets.
#ifndef QUILLAN_PLATFORM_GTK_SHOWN_TEXT_H_
#define QUILLAN_PLATFORM_GTK_SHOWN_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::platform::gtk {

class ShownText {
 public:
  ShownText() : ShownText("", false) {}
  // With crlf_as_line_break, each "\r\n" shows as one line break ("\n"), as a multi-line box
  // shows it. A byte that starts no GBK character shows as one U+FFFD.
  ShownText(std::string_view gbk, bool crlf_as_line_break);

  const std::string& gbk() const { return gbk_; }
  const std::string& utf8() const { return utf8_; }
  bool crlf_as_line_break() const { return crlf_as_line_break_; }
  int CharCount() const {
    return ascii_ ? static_cast<int>(gbk_.size()) : static_cast<int>(char_starts_.size()) - 1;
  }

  // The character that holds a byte offset; an offset inside a character (or between the
  // "\r" and "\n" of a line break) counts as that character, one past the end as the end.
  int CharOffsetOf(std::size_t byte_offset) const;
  // Where a character starts, clamped to 0 and the end.
  std::size_t ByteOffsetOf(int char_offset) const;

 private:
  std::string gbk_;
  std::string utf8_;
  bool crlf_as_line_break_;
  // Every byte is a character of its own, shown as it is (a ciphertext, for example): the
  // offsets are the same in both texts and char_starts_ stays empty.
  bool ascii_ = false;
  // The byte offset at which each shown character starts, and the text's length last.
  std::vector<std::size_t> char_starts_;
};

// The part of a shown text that differs from another: replacing `removed` characters at
// character `start` of `before` with `inserted` (UTF-8) gives `after`. Widgets are updated by
// that part only, so that their scroll position and marks stay where the text did not change.
struct ChangedSpan {
  int start = 0;
  int removed = 0;
  std::string inserted;
  friend bool operator==(const ChangedSpan&, const ChangedSpan&) = default;
};
ChangedSpan ChangedSpanOf(std::string_view before, std::string_view after);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_SHOWN_TEXT_H_
