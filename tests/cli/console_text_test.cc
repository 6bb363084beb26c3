// The text rules of a Windows console, held here where they run without one: quillan-cli's
// UTF-8 shown in UTF-16 and typed UTF-16 read as UTF-8, in pieces split anywhere.
#include "platform/os/console_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillan::os {
namespace {

std::u16string ToUtf16(const std::vector<std::string_view>& pieces) {
  std::u16string out;
  Utf8ToUtf16 decoder;
  auto put = [&out](char16_t u) { out.push_back(u); };
  for (const std::string_view piece : pieces) decoder.Feed(piece, put);
  decoder.Finish(put);
  return out;
}

std::string ToUtf8(const std::vector<std::u16string_view>& pieces) {
  std::string out;
  Utf16ToUtf8 decoder;
  auto put = [&out](char c) { out.push_back(c); };
  for (const std::u16string_view piece : pieces) decoder.Feed(piece.data(), piece.size(), put);
  decoder.Finish(put);
  return out;
}

TEST(ConsoleText, Utf8BecomesUtf16WithOneReplacementPerBadByte) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"plain ASCII\n", u"plain ASCII\n"},
      {"\xE5\xAF\x86\xE7\xA0\x81", u"\u5BC6\u7801"},                // 密码
      {"\xC2\xA9\xDF\xBF", u"\u00A9\u07FF"},                        // two-byte forms
      {"\xEF\xBF\xBD\xEF\xBF\xBF", u"\uFFFD\uFFFF"},                // three-byte top
      {"\xF0\x9F\x98\x80", u"\U0001F600"},                          // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},                          // the last code point
      {"a\x80" "b", u"a\uFFFDb"},                                    // stray continuation
      {"\xC0\x80\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},            // overlong lead bytes
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},                      // overlong three-byte
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                      // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},            // past U+10FFFF
      {"\xF5\xFF", u"\uFFFD\uFFFD"},                                // never a lead byte
      {"\xE5\xAF" "x", u"\uFFFD\uFFFDx"},                           // cut short, then ASCII
      {"\xE5\xAF\xE7\xA0\x81", u"\uFFFD\uFFFD\u7801"},              // cut short, then a char
      {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},                      // cut short at the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf16({c.utf8}), c.utf16) << ::testing::PrintToString(c.utf8);
    // Split at every point and byte by byte: the same units.
    for (std::size_t cut = 0; cut <= c.utf8.size(); ++cut) {
      const std::string_view all(c.utf8);
      EXPECT_EQ(ToUtf16({all.substr(0, cut), all.substr(cut)}), c.utf16)
          << ::testing::PrintToString(c.utf8) << " cut at " << cut;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < c.utf8.size(); ++i) {
      bytes.push_back(std::string_view(c.utf8).substr(i, 1));
    }
    EXPECT_EQ(ToUtf16(bytes), c.utf16) << ::testing::PrintToString(c.utf8);
  }
}

TEST(ConsoleText, AnUnfinishedCharacterWaitsForTheNextPiece) {
  std::u16string out;
  auto put = [&out](char16_t u) { out.push_back(u); };
  Utf8ToUtf16 decoder;
  decoder.Feed("\xE5\xAF", put);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.pending());
  decoder.Feed("\x86", put);
  EXPECT_EQ(out, u"\u5BC6");
  EXPECT_FALSE(decoder.pending());
}

TEST(ConsoleText, Utf16BecomesUtf8WithLoneSurrogatesReplaced) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"ab\u5BC6\u7801", "ab\xE5\xAF\x86\xE7\xA0\x81"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string{u'x', char16_t(0xDC00), u'y'}, "x\xEF\xBF\xBDy"},         // lone low
      {std::u16string{char16_t(0xD800), u'y'}, "\xEF\xBF\xBDy"},               // lone high
      {std::u16string{char16_t(0xD83D)}, "\xEF\xBF\xBD"},                      // high at the end
      {std::u16string{char16_t(0xD800), char16_t(0xD83D), char16_t(0xDE00)},
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // a high surrogate, then a pair
  };
  for (const auto& c : cases) {
    const std::u16string_view all(c.utf16);
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
      EXPECT_EQ(ToUtf8({all.substr(0, cut), all.substr(cut)}), c.utf8) << "cut at " << cut;
    }
  }
}

TEST(ConsoleText, RandomTextsCrossBothWaysInRandomPieces) {
  std::mt19937 random(18);
  for (int round = 0; round < 300; ++round) {
    // Code points from every length class, never a surrogate.
    std::u16string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      static const char32_t bounds[][2] = {
          {0x01, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
      const auto& range = bounds[random() % 5];
      const char32_t c = range[0] + random() % (range[1] - range[0] + 1);
      PutUtf16(c, [&text](char16_t u) { text.push_back(u); });
    }
    const std::string utf8 = ToUtf8({text});
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < utf8.size();) {
      const std::size_t n = 1 + random() % 5;
      pieces.push_back(std::string_view(utf8).substr(at, n));
      at += n;
    }
    EXPECT_EQ(ToUtf16(pieces), text);
  }
}

std::string ConsoleInput(const std::vector<std::u16string_view>& pieces, bool* ended = nullptr) {
  ConsoleInputText input;
  std::string out;
  bool open = true;
  for (const std::u16string_view piece : pieces) {
    open = input.Feed(piece.data(), piece.size(), out);
  }
  if (open) input.Finish(out);
  if (ended != nullptr) *ended = !open;
  return out;
}

TEST(ConsoleText, ConsoleInputReadsAsFromAUnixTerminal) {
  const struct {
    std::vector<std::u16string_view> pieces;
    std::string utf8;
    bool ended;
  } cases[] = {
      {{u"first line\r\n", u"\u5BC6\u7801\r\n"}, "first line\n\xE5\xAF\x86\xE7\xA0\x81\n", false},
      {{u"split\r", u"\n", u"line\r\n"}, "split\nline\n", false},
      {{u"a\rb\r"}, "a\rb\r", false},                 // a "\r" of its own stays
      {{u"a\r", u"b"}, "a\rb", false},
      {{u"text\r\n", u"\x1A\r\n", u"after"}, "text\n", true},  // Ctrl+Z ends the input
      {{u"text\x1Atail\r\n"}, "text", true},                   // and drops its line's rest
      {{u"\x1A\r\n"}, "", true},
      {{u"\xD83D", u"\xDE00\r\n"}, "\xF0\x9F\x98\x80\n", false},  // a pair split by reads
      {{u"\xD83D\r\n"}, "\xEF\xBF\xBD\n", false},
  };
  for (const auto& c : cases) {
    bool ended = false;
    EXPECT_EQ(ConsoleInput(c.pieces, &ended), c.utf8);
    EXPECT_EQ(ended, c.ended);
  }
}

TEST(ConsoleText, APromptLineEndsAtItsLineBreakOrCtrlZ) {
  const struct {
    std::vector<std::u16string_view> pieces;
    std::string line;
    bool ended;
  } cases[] = {
      {{u"\u53E3\u4EE4 pw\r\n"}, "\xE5\x8F\xA3\xE4\xBB\xA4 pw", true},
      {{u"split", u" line\r", u"\n"}, "split line", true},
      {{u"a\rb\r\n"}, "a\rb", true},          // a "\r" inside stays
      {{u"\r\n"}, "", true},                  // an empty line
      {{u"abc\x1A\r\n"}, "abc", true},        // Ctrl+Z ends it
      {{u"\xD83D", u"\xDE00\r\n"}, "\xF0\x9F\x98\x80", true},
      {{u"cut short\r"}, "cut short", false},  // the console's input ended
  };
  for (const auto& c : cases) {
    PromptLineText line;
    std::string out;
    auto put = [&out](char byte) { out.push_back(byte); };
    bool ended = false;
    for (const std::u16string_view piece : c.pieces) {
      ended = line.Feed(piece.data(), piece.size(), put);
    }
    line.Finish(put);
    EXPECT_EQ(out, c.line);
    EXPECT_EQ(ended, c.ended);
  }
  // What follows the line break is left for whoever reads the console next.
  PromptLineText line;
  std::string out;
  const std::u16string_view typed = u"pw\r\nnext line\r\n";
  EXPECT_TRUE(line.Feed(typed.data(), typed.size(), [&out](char byte) { out.push_back(byte); }));
  EXPECT_EQ(out, "pw");
}

}  // namespace
}  // namespace quillan::os
