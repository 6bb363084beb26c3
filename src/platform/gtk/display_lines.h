// How a multi-line box lays out a paragraph that GTK would lay out slowly or not as the text
// is: a very long paragraph (Pango lays a paragraph out whole, in a time that grows faster
// than its length), or one with a word longer than a line (Pango breaks it with a hyphen that
// is not in the text). The box breaks such a paragraph into display lines itself and shows
// each as a paragraph of its own: the widget holds a line break (a separator) at each of
// those places that the text does not have. DisplayBreaks maps between the text's character
// offsets and the widget's.
#ifndef QUILLAN_PLATFORM_GTK_DISPLAY_LINES_H_
#define QUILLAN_PLATFORM_GTK_DISPLAY_LINES_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::platform::gtk {

class DisplayBreaks {
 public:
  DisplayBreaks() = default;
  // `breaks`: ascending character offsets of the text (each > 0 and inside a paragraph)
  // before which a separator is shown.
  explicit DisplayBreaks(std::vector<int> breaks) : breaks_(std::move(breaks)) {}

  bool empty() const { return breaks_.empty(); }
  const std::vector<int>& breaks() const { return breaks_; }
  int size() const { return static_cast<int>(breaks_.size()); }

  // The widget's offset of a text offset; at a break, the start of the next display line.
  int WidgetOffsetOf(int text_offset) const;
  // The text's offset of a widget offset; a separator counts as the break it stands for.
  int TextOffsetOf(int widget_offset) const;
  // The widget's text: `utf8` with a "\n" at every break.
  std::string WidgetText(std::string_view utf8) const;
  // `widget_utf8` (a part of the widget's text that starts at widget offset `start`) without
  // its separators.
  std::string TextOf(std::string_view widget_utf8, int start) const;

  friend bool operator==(const DisplayBreaks&, const DisplayBreaks&) = default;

 private:
  std::vector<int> breaks_;
};

// The width of a character in Pango units.
using CharWidth = std::function<int(std::uint32_t)>;

// Paragraphs with more characters than this are always broken by the box.
inline constexpr int kLongParagraph = 1000;

// Where the box breaks the paragraphs of `utf8` into display lines of at most `line_width`
// (Pango units): the paragraphs longer than kLongParagraph and those with a word that does
// not fit in a line. Lines break where GTK's word-and-character wrapping would prefer to (after
// spaces, around Chinese characters but not before closing or after opening punctuation),
// inside a word only when the word does not fit. Linear in the text's length.
DisplayBreaks BreakLongParagraphs(std::string_view utf8, int line_width, const CharWidth& width);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_DISPLAY_LINES_H_
