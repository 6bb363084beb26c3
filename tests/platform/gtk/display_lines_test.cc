// The box's own display lines: where long paragraphs and words too long for a line break,
// and the offsets between the text and the widget that shows the breaks as separators.
#include "platform/gtk/display_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillan::platform::gtk {
namespace {

// Every character one unit wide, Chinese ones two, as a monospaced CJK font has them.
int Units(std::uint32_t c) { return c >= 0x2E80 ? 2 : 1; }

std::vector<int> BreaksOf(const std::string& text, int width) {
  return BreakLongParagraphs(text, width, Units).breaks();
}

// The lines as the widget shows them.
std::vector<std::string> LinesOf(const std::string& text, int width) {
  const std::string shown = BreakLongParagraphs(text, width, Units).WidgetText(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', start)) {
    lines.push_back(shown.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(shown.substr(start));
  return lines;
}

TEST(DisplayLinesTest, ParagraphsThatGtkLaysOutWellStayWhole) {
  // Short paragraphs whose words fit, however many lines they take.
  EXPECT_TRUE(BreaksOf("ab cd ef gh ij", 5).empty());
  EXPECT_TRUE(BreaksOf("今天下午三点见", 4).empty());
  EXPECT_TRUE(BreaksOf("", 5).empty());
  // Without a width (the box does not wrap) nothing breaks.
  EXPECT_TRUE(BreaksOf(std::string(5000, 'x'), 0).empty());
}

TEST(DisplayLinesTest, WordLongerThanALineBreaksWithoutAHyphen) {
  const std::vector<std::string> lines = LinesOf("ab abcdefghij\ncd", 4);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab ", "abcd", "efgh", "ij", "cd"}));
}

TEST(DisplayLinesTest, LongParagraphBreaksWhereWrappingWould) {
  struct Case {
    std::string unit;
    int width;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      // A code list breaks after the spaces; the space hangs at the end of the line.
      {"183, 203, ", 10, "183, 203, "},
      // Chinese breaks between characters, but not before a closing comma: the character
      // before it moves down with it.
      {"今天下午三点见，", 6, "今天下"},
      {"今天下午三点见，", 14, "今天下午三点"},
      {"今天下午三点见，", 16, "今天下午三点见，"},
  };
  for (const Case& c : cases) {
    std::string text;
    while (static_cast<int>(text.size()) < 4 * kLongParagraph) text += c.unit;
    const std::vector<std::string> lines = LinesOf(text, c.width);
    ASSERT_GT(lines.size(), 2u) << c.unit;
    EXPECT_EQ(lines[0], c.first_line) << c.unit << " " << c.width;
    std::string joined;
    for (const std::string& line : lines) joined += line;
    EXPECT_EQ(joined, text) << "the separators are all the widget adds";
  }
}

TEST(DisplayLinesTest, OnlyLongParagraphsOfAMixedTextBreak) {
  const std::string long_one(3 * kLongParagraph, 'x');
  const std::string text = "short one\n" + long_one + "\nshort two";
  const std::vector<int> breaks = BreaksOf(text, 1000);
  ASSERT_EQ(breaks.size(), 2u);
  EXPECT_EQ(breaks[0], 10 + 1000);
  EXPECT_EQ(breaks[1], 10 + 2000);
}

TEST(DisplayLinesTest, MapsOffsetsBetweenTextAndWidget) {
  // Text "abcdef" with separators before c and e: widget "ab\ncd\nef".
  const DisplayBreaks breaks({2, 4});
  EXPECT_EQ(breaks.WidgetText("abcdef"), "ab\ncd\nef");
  const std::vector<std::pair<int, int>> text_to_widget = {{0, 0}, {1, 1}, {2, 3}, {3, 4},
                                                           {4, 6}, {5, 7}, {6, 8}};
  for (const auto& [text, widget] : text_to_widget) {
    EXPECT_EQ(breaks.WidgetOffsetOf(text), widget) << text;
    EXPECT_EQ(breaks.TextOffsetOf(widget), text) << widget;
  }
  // A separator (the end of a display line) stands for its break.
  EXPECT_EQ(breaks.TextOffsetOf(2), 2);
  EXPECT_EQ(breaks.TextOffsetOf(5), 4);
  // Pieces of the widget's text read back without the separators.
  EXPECT_EQ(breaks.TextOf("ab\ncd\nef", 0), "abcdef");
  EXPECT_EQ(breaks.TextOf("\ncd\ne", 2), "cde");
  EXPECT_EQ(breaks.TextOf("d\nef", 4), "def");
  // Multi-byte characters count as one.
  EXPECT_EQ(DisplayBreaks({1}).WidgetText("中文"), "中\n文");
  EXPECT_EQ(DisplayBreaks({1}).TextOf("中\n文", 0), "中文");
}

TEST(DisplayLinesTest, TimeGrowsLinearlyWithTheText) {
  // Ten megabytes of code list break in one pass (a quadratic pass would not end in time).
  std::string text;
  text.reserve(10 << 20);
  while (text.size() < (10u << 20)) text += "183, 203, 194, ";
  const DisplayBreaks breaks = BreakLongParagraphs(text, 60, Units);
  EXPECT_GT(breaks.size(), 150000);
  EXPECT_EQ(breaks.TextOffsetOf(breaks.WidgetOffsetOf(5000000)), 5000000);
}

}  // namespace
}  // namespace quillan::platform::gtk
