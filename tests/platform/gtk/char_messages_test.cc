// Text from the desktop as the layer's character messages.
#include "platform/gtk/char_messages.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace quillan::platform::gtk {
namespace {

using Messages = std::vector<CharMessage>;

TEST(CharMessagesTest, AsciiAsWmCharGbkAsImeChar) {
  EXPECT_EQ(CharMessagesOf("a中 €"),
            (Messages{{kWmChar, 'a'}, {kWmImeChar, 0xD6D0}, {kWmChar, ' '}, {kWmImeChar, 0x80}}));
  EXPECT_EQ(CharMessagesOf(""), Messages{});
}

TEST(CharMessagesTest, LineBreaksBecomeEnterAndControlCharactersAreDropped) {
  EXPECT_EQ(CharMessagesOf("a\r\nb\nc\rd"), (Messages{{kWmChar, 'a'},
                                                      {kWmChar, '\r'},
                                                      {kWmChar, 'b'},
                                                      {kWmChar, '\r'},
                                                      {kWmChar, 'c'},
                                                      {kWmChar, '\r'},
                                                      {kWmChar, 'd'}}));
  // Ctrl+V and Ctrl+A would paste and select in an edit control; a tab is text.
  EXPECT_EQ(CharMessagesOf("\x16x\x01\t\x7F"), (Messages{{kWmChar, 'x'}, {kWmChar, '\t'}}));
}

TEST(CharMessagesTest, TextWithACharacterGbkCannotHoldIsRefusedWhole) {
  EXPECT_EQ(CharMessagesOf("好😀"), std::nullopt);
  EXPECT_EQ(CharMessagesOf("😀"), std::nullopt);
  EXPECT_EQ(CharMessagesOf("\xFF"), std::nullopt) << "not UTF-8";
}

}  // namespace
}  // namespace quillan::platform::gtk
