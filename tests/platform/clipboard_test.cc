// The clipboard: the open/close rules and the text on it (headless: in the process).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/message_log.h"

namespace quillan::platform {
namespace {

using testing::PlatformTest;

// The clipboard's open state outlives a single test, so this fixture's TearDown closes it whatever
// the test left behind; a close when nothing is open just fails.
class ClipboardTest : public PlatformTest {
 protected:
  void TearDown() override {
    CloseClipboard();  // a failed expectation must not leave it open for the next test
    PlatformTest::TearDown();
  }
};

// Runs `function` on a new thread and joins it before returning, so the call comes from a thread
// other than the test's; the result type must be default-constructible, as `result` exists before
// the thread assigns it.
template <typename Function>
auto OnOtherThread(Function function) {
  decltype(function()) result{};
  std::thread thread([&] { result = function(); });
  thread.join();
  return result;
}

TEST_F(ClipboardTest, OneOpenerAtATime) {
  ASSERT_TRUE(OpenClipboard(kNullHwnd));
  EXPECT_FALSE(OpenClipboard(kNullHwnd)) << "a second open fails until close";
  // While the test's thread holds it, another thread can neither open nor close it.
  EXPECT_FALSE(OnOtherThread([] { return OpenClipboard(kNullHwnd); }));
  EXPECT_FALSE(OnOtherThread([] { return CloseClipboard(); })) << "only the opener closes";
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  // A thread that ended without closing it does not keep it from everyone else.
  EXPECT_TRUE(OnOtherThread([] { return OpenClipboard(kNullHwnd); }));
  EXPECT_TRUE(OpenClipboard(kNullHwnd));
}

TEST_F(ClipboardTest, OperationsNeedTheClipboardOpen) {
  automation().SetClipboardText("kept");
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(SetClipboardData(kCfText, "new"));
  EXPECT_EQ(GetClipboardData(kCfText), std::nullopt);
  EXPECT_TRUE(IsClipboardFormatAvailable(kCfText)) << "needs no open clipboard";
  EXPECT_EQ(automation().ClipboardText(), "kept");
}

TEST_F(ClipboardTest, TextRoundTrip) {
  Hwnd owner = MakeWindow();
  const std::string gbk = "\xC3\xDC\xCE\xC4 208, 212";
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(kCfText));
  EXPECT_EQ(GetClipboardData(kCfText), std::nullopt) << "no text after emptying";
  EXPECT_TRUE(SetClipboardData(kCfText, gbk));
  // The open clipboard refuses a format other than kCfText, and the text set just before stays, as
  // the check after closing shows.
  EXPECT_FALSE(SetClipboardData(kCfText + 6, "other format"));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(automation().ClipboardText(), gbk);

  ASSERT_TRUE(OpenClipboard(kNullHwnd));
  EXPECT_EQ(GetClipboardData(kCfText), gbk);
  // Nine bytes with a zero after the fourth; reading back stops at that zero.
  EXPECT_TRUE(SetClipboardData(kCfText, std::string("ends\0here", 9)));
  EXPECT_EQ(GetClipboardData(kCfText), "ends") << "text data ends at its zero byte";
  EXPECT_TRUE(CloseClipboard());

  // Text put there from outside through automation is what the next opener reads.
  automation().SetClipboardText("from another program");
  ASSERT_TRUE(OpenClipboard(kNullHwnd));
  EXPECT_EQ(GetClipboardData(kCfText), "from another program");
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, AnOwnerThatIsNoWindowCannotOpen) {
  Hwnd owner = MakeWindow();
  // The destroyed handle no longer names a window, so opening with it fails.
  DestroyWindow(owner);
  EXPECT_FALSE(OpenClipboard(owner));
  EXPECT_TRUE(OpenClipboard(kNullHwnd)) << "the failed open left it closed";
}

}  // namespace
}  // namespace quillan::platform
