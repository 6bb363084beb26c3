// A layer text as a GTK widget shows it, the offsets between the two, and the part of a text
// that changed.
#include "platform/gtk/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillan::platform::gtk {
namespace {

// "中" is D6 D0 in GBK; "文" is CE C4.
constexpr char kMixed[] = "a\xD6\xD0\r\nb\xCE\xC4";

TEST(ShownTextTest, ShowsGbkAsUtf8WithLineBreaks) {
  ShownText multi_line(kMixed, /*crlf_as_line_break=*/true);
  EXPECT_EQ(multi_line.utf8(), "a中\nb文");
  EXPECT_EQ(multi_line.CharCount(), 5);
  ShownText single_line(kMixed, /*crlf_as_line_break=*/false);
  EXPECT_EQ(single_line.utf8(), "a中\r\nb文");
  EXPECT_EQ(single_line.CharCount(), 6);
}

TEST(ShownTextTest, MapsByteOffsetsToCharactersAndBack) {
  ShownText text(kMixed, /*crlf_as_line_break=*/true);
  // Bytes: a=0, 中=1-2, \r\n=3-4, b=5, 文=6-7, end=8.
  const std::vector<std::pair<std::size_t, int>> to_chars = {
      {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {7, 4}, {8, 5}, {99, 5}};
  for (const auto& [byte, character] : to_chars) {
    EXPECT_EQ(text.CharOffsetOf(byte), character) << "byte " << byte;
  }
  const std::vector<std::pair<int, std::size_t>> to_bytes = {{-1, 0}, {0, 0}, {1, 1}, {2, 3},
                                                             {3, 5},  {4, 6}, {5, 8}, {6, 8}};
  for (const auto& [character, byte] : to_bytes) {
    EXPECT_EQ(text.ByteOffsetOf(character), byte) << "character " << character;
  }
}

TEST(ShownTextTest, AsciiTextMapsOffsetsOneToOne) {
  // A ciphertext: every byte a character. A line break of a multi-line box still counts as
  // one character, so a text with one takes the general way.
  ShownText code_list("183, 203", /*crlf_as_line_break=*/true);
  EXPECT_EQ(code_list.utf8(), "183, 203");
  EXPECT_EQ(code_list.CharCount(), 8);
  EXPECT_EQ(code_list.CharOffsetOf(5), 5);
  EXPECT_EQ(code_list.CharOffsetOf(99), 8);
  EXPECT_EQ(code_list.ByteOffsetOf(-1), 0u);
  EXPECT_EQ(code_list.ByteOffsetOf(3), 3u);
  EXPECT_EQ(code_list.ByteOffsetOf(99), 8u);
  ShownText lines("ab\r\ncd", /*crlf_as_line_break=*/true);
  EXPECT_EQ(lines.utf8(), "ab\ncd");
  EXPECT_EQ(lines.CharCount(), 5);
  EXPECT_EQ(lines.ByteOffsetOf(3), 4u);
  ShownText single("ab\r\ncd", /*crlf_as_line_break=*/false);
  EXPECT_EQ(single.CharCount(), 6);
  EXPECT_EQ(single.ByteOffsetOf(3), 3u);
}

TEST(ShownTextTest, BytesThatStartNoCharacterShowAsOneReplacementEach) {
  // 0x80 is the euro sign on its own; 0xFF and a lead byte without a trail byte are not GBK;
  // 0x81 0x20 is a lead byte followed by a space.
  ShownText text("\x80x\xFFy\x81 z\xD6", /*crlf_as_line_break=*/true);
  EXPECT_EQ(text.utf8(), "€x\uFFFDy\uFFFD z\uFFFD");
  EXPECT_EQ(text.CharCount(), 8);
  EXPECT_EQ(text.ByteOffsetOf(5), 5u) << "the space after the bad lead byte";
  EXPECT_EQ(text.ByteOffsetOf(7), 7u);
  EXPECT_EQ(text.CharOffsetOf(8), 8);
}

TEST(ShownTextTest, ChangedSpanKeepsWholeCharacters) {
  struct Case {
    std::string before;
    std::string after;
    ChangedSpan span;
  };
  const std::vector<Case> cases = {
      {"", "", {0, 0, ""}},
      {"abc", "abc", {3, 0, ""}},
      {"", "新", {0, 0, "新"}},
      {"ab", "axb", {1, 0, "x"}},
      {"a中b", "ab", {1, 1, ""}},
      {"a中b", "a丰b", {1, 1, "丰"}},  // E4 B8 AD and E4 B8 B0 share two bytes
      {"中", "丰", {0, 1, "丰"}},
      {"aaa", "aa", {2, 1, ""}},
      {"x\n", "x\ny\n", {2, 0, "y\n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangedSpanOf(c.before, c.after), c.span) << c.before << " -> " << c.after;
  }
}

}  // namespace
}  // namespace quillan::platform::gtk
