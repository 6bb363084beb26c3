// The Win32 back end's text boundary: GBK <-> UTF-16 through code page 936, the offset maps
// between the layer's bytes and the native boxes' units, the changed span by which boxes are
// updated, the character messages for text set from outside, and the clipboard's line breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/win32/char_messages.h"
#include "platform/win32/clipboard_text.h"
#include "platform/win32/gbk_text.h"

namespace quillan::platform::win32 {
namespace {

TEST(GbkTextTest, ConvertsBothWaysAndRefusesWhatGbkCannotHold) {
  const std::wstring text = L"今天下午三点见，Meet at 3.\r\n芝麻开门";
  const std::optional<std::string> gbk = Utf16ToGbk(text);
  ASSERT_TRUE(gbk.has_value());
  EXPECT_EQ(gbk->substr(0, 2), "\xBD\xF1");  // 今
  EXPECT_EQ(GbkToUtf16(*gbk), text);
  // Hangul and characters beyond the Basic Multilingual Plane are not in GBK; a text with one
  // is refused whole.
  for (const std::wstring& outside : {std::wstring(L"ab한"), std::wstring(L"a\xD83D\xDE00"),
                                      std::wstring(L"\xDC00")}) {
    EXPECT_FALSE(Utf16ToGbk(outside).has_value());
  }
}

TEST(GbkTextTest, MapsByteOffsetsToUnitsAndBack) {
  const ShownText shown("a\xD6\xD0" "b\r\n");  // a中b, then a line break
  EXPECT_EQ(shown.utf16(), L"a中b\r\n");
  const std::vector<std::pair<std::size_t, std::size_t>> bytes_to_units = {
      {0, 0}, {1, 1}, {2, 1} /* inside 中 */, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {99, 5}};
  for (const auto& [byte, unit] : bytes_to_units) {
    EXPECT_EQ(shown.UnitOffsetOf(byte), unit) << "byte " << byte;
  }
  const std::vector<std::size_t> unit_starts = {0, 1, 3, 4, 5, 6, 6};
  for (std::size_t unit = 0; unit < unit_starts.size(); ++unit) {
    EXPECT_EQ(shown.ByteOffsetOf(unit), unit_starts[unit]) << "unit " << unit;
  }
}

TEST(GbkTextTest, ShowsBytesThatStartNoCharacterAsOneReplacementEach) {
  // A lead byte with a trail that does not follow it, and one at the very end.
  const ShownText shown("\x81 x\xFE");
  EXPECT_EQ(shown.utf16(), L"\xFFFD x\xFFFD");
  EXPECT_EQ(shown.ByteOffsetOf(3), 3u);
  EXPECT_EQ(shown.UnitOffsetOf(3), 3u);
}

TEST(GbkTextTest, GbksUserDefinedAreasHoldNoCharactersAsOnOtherSystems) {
  // Code page 936 maps the user-defined areas to private-use characters; GBK elsewhere has
  // none there, so such a character is refused as one outside GBK is, and such codes show as
  // bytes that start no character.
  for (const std::wstring& private_use :
       {std::wstring(L"\xE000"), std::wstring(L"ab\xE4C6"), std::wstring(L"中\xE234文")}) {
    EXPECT_FALSE(Utf16ToGbk(private_use).has_value());
    EXPECT_FALSE(CharMessagesOf(private_use).has_value()) << "typed or set into a box";
    EXPECT_FALSE(LayerClipboardText(private_use).has_value()) << "pasted";
  }
  // AAA1, a code of the first area: its lead byte starts no character, and its trail, read
  // next, leads A178 of the third area, none either; then x and 中.
  const ShownText shown("\xAA\xA1x\xD6\xD0");
  EXPECT_EQ(shown.utf16(), L"\xFFFD\xFFFDx中");
  const std::vector<std::size_t> unit_starts = {0, 1, 2, 3, 5};
  for (std::size_t unit = 0; unit < unit_starts.size(); ++unit) {
    EXPECT_EQ(shown.ByteOffsetOf(unit), unit_starts[unit]) << "unit " << unit;
  }
  EXPECT_EQ(shown.UnitOffsetOf(4), 3u) << "inside 中";
}

TEST(GbkTextTest, ChangedSpanReplacesOnlyWhatChangedAndKeepsLineBreaksWhole) {
  struct Case {
    std::wstring before;
    std::wstring after;
    ChangedSpan span;
  };
  const std::vector<Case> cases = {
      {L"abc", L"abXc", {2, 0, L"X"}},
      {L"abc", L"abc", {3, 0, L""}},
      {L"", L"今天", {0, 0, L"今天"}},
      {L"今天见", L"今见", {1, 1, L""}},
      {L"aaaa", L"aa", {2, 2, L""}},
      // A change next to a line break never starts or ends between its "\r" and "\n".
      {L"x\r\n", L"x\r\r\n", {1, 2, L"\r\r\n"}},
      {L"a\r\nb", L"a\r\n\r\nb", {3, 0, L"\r\n"}},
      {L"a\r\nb", L"ab", {1, 2, L""}},
      {L"ab\r\n", L"a\r\n", {1, 1, L""}},
  };
  for (const Case& test : cases) {
    const ChangedSpan span = ChangedSpanOf(test.before, test.after);
    EXPECT_EQ(span, test.span) << "start " << span.start << " removed " << span.removed;
    std::wstring applied = test.before;
    applied.replace(span.start, span.removed, span.inserted);
    EXPECT_EQ(applied, test.after);
  }
}

TEST(CharMessagesTest, TextSetFromOutsideBecomesTypedCharacters) {
  const std::optional<std::vector<CharMessage>> messages = CharMessagesOf(L"a中\r\nb\x01\tc\nd");
  ASSERT_TRUE(messages.has_value());
  const std::vector<CharMessage> expected = {
      {kWmChar, 'a'},  {kWmImeChar, 0xD6D0}, {kWmChar, '\r'}, {kWmChar, 'b'},
      {kWmChar, '\t'}, {kWmChar, 'c'},       {kWmChar, '\r'}, {kWmChar, 'd'},
  };
  EXPECT_EQ(*messages, expected);
  EXPECT_FALSE(CharMessagesOf(L"ok한").has_value());
}

TEST(ClipboardTextTest, LineBreaksBecomeTheBoxesOwnAndOutsideGbkReadsAsNoText) {
  EXPECT_EQ(LayerClipboardText(L"a\nb\rc\r\nd"), std::optional<std::string>("a\r\nb\r\nc\r\nd"));
  EXPECT_EQ(LayerClipboardText(L"密文"), std::optional<std::string>("\xC3\xDC\xCE\xC4"));
  EXPECT_FALSE(LayerClipboardText(L"한").has_value());
  EXPECT_EQ(DesktopClipboardText("1, 2\r\n3"), L"1, 2\r\n3");
}

TEST(ClipboardTextTest, NamesTheFirstCharacterGbkCannotHold) {
  // Long texts cross the pieces that are converted whole.
  const std::wstring long_text(10000, L'今');
  const std::wstring before_pair = std::wstring(4095, L'a') + L"\xD83D\xDE00";
  struct Case {
    std::wstring text;
    std::optional<char32_t> refused;
  };
  const std::vector<Case> cases = {
      {L"今天下午\r\n三点", std::nullopt},
      {L"", std::nullopt},
      {L"今\xE000天한", 0xE000},
      {L"ab한\xE000", 0xD55C},
      {L"a\xD83D\xDE00", 0x1F600},
      {L"a\xDC00" L"b", 0xDC00},
      {long_text + L"\xE765" + long_text, 0xE765},
      {long_text, std::nullopt},
      {before_pair, 0x1F600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstCharacterGbkCannotHold(c.text), c.refused) << c.text.size() << " units";
  }
}

}  // namespace
}  // namespace quillan::platform::win32
