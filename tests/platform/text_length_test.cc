#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/os/memory.h"

namespace quillan::os {
namespace {

// Every start within a 16-byte block and every length across a few blocks, with bytes that
// are not zero around the text (and high bytes, as GBK has), so that a length taken from a
// wrong byte of a block shows.
TEST(TextLengthTest, MatchesStrlenAtEveryAlignmentAndLength) {
  std::vector<char> buffer(256);
  for (std::size_t start = 0; start < 32; ++start) {
    for (std::size_t length = 0; length < 80; ++length) {
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<char>(i % 2 == 0 ? 'a' + i % 26 : 0xB0 + i % 64);
      }
      buffer[start + length] = '\0';
      if (start > 0) buffer[start - 1] = '\0';  // a zero just before the text is not its end
      const char* text = buffer.data() + start;
      ASSERT_EQ(TextLength(text), length) << "start " << start << " length " << length;
      ASSERT_EQ(TextLength(text), std::strlen(text));
    }
  }
}

TEST(TextLengthTest, LongText) {
  std::vector<char> text(3 * 1024 * 1024 + 5, 'x');
  text.back() = '\0';
  EXPECT_EQ(TextLength(text.data()), text.size() - 1);
  EXPECT_EQ(TextLength(text.data() + 7), text.size() - 8);
}

}  // namespace
}  // namespace quillan::os
