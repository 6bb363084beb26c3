// Texts at the desktop's boundaries: the clipboard's line ends and charset, message box
// buttons, and the mnemonic marks of static texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/clipboard_text.h"
#include "platform/gtk/message_box_dialog.h"
#include "platform/gtk/static_view.h"
#include "platform/message_box.h"

namespace quillan::platform::gtk {
namespace {

TEST(DesktopTextTest, ClipboardLinesEndInLfOnTheDesktopAndCrLfInTheLayer) {
  // Going to the desktop, CRLF becomes LF. A lone CR or LF is kept as it is.
  EXPECT_EQ(DesktopClipboardText("a\xD6\xD0\r\nb\rc\n"), "a中\nb\rc\n");
  // Going to the layer, a lone LF becomes CRLF, and an existing CRLF is not doubled.
  EXPECT_EQ(LayerClipboardText("a中\nb\r\nc"), "a\xD6\xD0\r\nb\r\nc");
  EXPECT_EQ(LayerClipboardText("\n"), "\r\n");
  // What the layer holds that is no GBK shows as U+FFFD; what GBK cannot hold is no text.
  EXPECT_EQ(DesktopClipboardText("x\xFFy"), "x\uFFFDy");
  // One character that GBK cannot hold makes the whole conversion fail. It does not drop or
  // replace just that character.
  EXPECT_EQ(LayerClipboardText("x😀y"), std::nullopt);
}

TEST(DesktopTextTest, MessageBoxButtonsOfTheChineseDesktop) {
  const std::pair<int, std::string> labels[] = {
      {kIdOk, "确定"},    {kIdCancel, "取消"},   {kIdAbort, "中止"},
      {kIdRetry, "重试"}, {kIdIgnore, "忽略"},   {kIdYes, "是"},
      {kIdNo, "否"},      {kIdTryAgain, "重试"}, {kIdContinue, "继续"},
  };
  // The id is printed so a failure names its button. Retry and TryAgain share a label.
  for (const auto& [id, label] : labels) EXPECT_EQ(MessageBoxButtonLabel(id), label) << id;
}

TEST(DesktopTextTest, FirstCharacterGbkCannotHoldIsFound) {
  std::string long_chinese;
  // 5000 repetitions give 10000 characters, so the search has to get past a long run that converts
  // without trouble.
  for (int i = 0; i < 5000; ++i) long_chinese += "中文";
  const std::vector<std::pair<std::string, std::optional<char32_t>>> cases = {
      {"", std::nullopt},
      {"abc 中文，€\n", std::nullopt},
      {"a😀b\u0E01", U'\U0001F600'},
      {"中\u0E01😀", U'\u0E01'},
      // Past the first pieces that convert whole.
      {long_chinese + "x😀", U'\U0001F600'},
      {long_chinese, std::nullopt},
  };
  for (const auto& [text, character] : cases) {
    EXPECT_EQ(FirstCharacterGbkCannotHold(text), character) << text.substr(0, 20);
    // Layer conversion must succeed exactly when no character that GBK cannot hold is found. Empty
    // text succeeds.
    EXPECT_EQ(LayerClipboardText(text).has_value(), !character.has_value());
  }
}

TEST(DesktopTextTest, ClosingAMessageBoxAnswersAsTheClassicDesktopDoes) {
  EXPECT_EQ(MessageBoxCloseAnswer(kMbOk), kIdOk);
  // Any box with a Cancel button answers a close with Cancel, even when button 1 is the default.
  EXPECT_EQ(MessageBoxCloseAnswer(kMbOkCancel | kMbDefButton1), kIdCancel);
  EXPECT_EQ(MessageBoxCloseAnswer(kMbYesNoCancel), kIdCancel);
  EXPECT_EQ(MessageBoxCloseAnswer(kMbRetryCancel), kIdCancel);
  EXPECT_EQ(MessageBoxCloseAnswer(kMbCancelTryContinue), kIdCancel);
  // Yes/No and Abort/Retry/Ignore boxes have no close answer.
  EXPECT_EQ(MessageBoxCloseAnswer(kMbYesNo), std::nullopt);
  EXPECT_EQ(MessageBoxCloseAnswer(kMbAbortRetryIgnore), std::nullopt);
  EXPECT_EQ(MessageTypeOf(kMbIconHand), GTK_MESSAGE_ERROR);
  EXPECT_EQ(MessageTypeOf(kMbIconQuestion | kMbYesNo), GTK_MESSAGE_QUESTION);
  EXPECT_EQ(MessageTypeOf(kMbIconExclamation), GTK_MESSAGE_WARNING);
  EXPECT_EQ(MessageTypeOf(kMbIconAsterisk), GTK_MESSAGE_INFO);
  // Without an icon flag the type is GTK_MESSAGE_OTHER.
  EXPECT_EQ(MessageTypeOf(kMbOk), GTK_MESSAGE_OTHER);
}

TEST(DesktopTextTest, StaticTextsDropTheirMnemonicMarks) {
  EXPECT_EQ(ShownStaticText("&File", false), "File");
  EXPECT_EQ(ShownStaticText("A && B", false), "A & B");
  EXPECT_EQ(ShownStaticText("end&", false), "end");
  EXPECT_EQ(ShownStaticText("&File", /*no_prefix=*/true), "&File");
  // The mark is removed and the bytes around it are kept exactly as they are.
  EXPECT_EQ(ShownStaticText("\xCB\xCE&\xCC\xE5", false), "\xCB\xCE\xCC\xE5");
}

}  // namespace
}  // namespace quillan::platform::gtk
