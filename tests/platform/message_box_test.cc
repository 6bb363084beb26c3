// Message boxes through the headless back end: button sets and defaults, scripted answers,
// and what a test reads back.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/message_log.h"

namespace quillan::platform {
namespace {

using testing::PlatformTest;
using MessageBoxTest = PlatformTest;

// Each case pairs a flag word with the buttons shown, in order, and the one taken by default; a
// default-button flag beyond the set falls back to the first button, as the OK with kMbDefButton3
// and the Retry/Cancel with kMbDefButton4 cases check.
TEST(MessageBoxButtonsTest, ButtonSetsAndDefaults) {
  struct Case {
    std::uint32_t flags;
    std::vector<int> buttons;
    int default_button;
  };
  const Case cases[] = {
      {kMbOk | kMbIconHand, {kIdOk}, kIdOk},
      {kMbOk | kMbDefButton3, {kIdOk}, kIdOk},  // beyond the set: the first
      {kMbOkCancel, {kIdOk, kIdCancel}, kIdOk},
      {kMbOkCancel | kMbDefButton2, {kIdOk, kIdCancel}, kIdCancel},
      {kMbAbortRetryIgnore | kMbDefButton3, {kIdAbort, kIdRetry, kIdIgnore}, kIdIgnore},
      {kMbYesNoCancel | kMbDefButton2 | kMbTaskModal, {kIdYes, kIdNo, kIdCancel}, kIdNo},
      {kMbYesNo | kMbIconQuestion, {kIdYes, kIdNo}, kIdYes},
      {kMbRetryCancel | kMbDefButton4, {kIdRetry, kIdCancel}, kIdRetry},
      {kMbCancelTryContinue | kMbDefButton2, {kIdCancel, kIdTryAgain, kIdContinue}, kIdTryAgain},
      {0x9, {kIdOk}, kIdOk},  // an unknown set shows OK
  };
  for (const Case& c : cases) {
    // The cases carry no name, so a failure prints the flags in hex to tell them apart.
    SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << c.flags);
    EXPECT_EQ(MessageBoxButtons(c.flags), c.buttons);
    EXPECT_EQ(MessageBoxDefaultButton(c.flags), c.default_button);
  }
}

// Two answers are scripted before any box appears: the first two boxes take them in order (No,
// then Cancel), and the last two, with the script used up, return their defaults, No for
// kMbDefButton2 on Yes/No and OK for the plain OK box.
TEST_F(MessageBoxTest, AnswersFromTheScriptThenTheDefaultAndRecordsEachBox) {
  const std::string caption = "\xB4\xED\xCE\xF3";  // GBK bytes pass unchanged
  automation().AnswerMessageBox(kIdNo);
  automation().AnswerMessageBox(kIdCancel);
  // Answers are queued but nothing has been shown, so there is no last box yet.
  EXPECT_FALSE(automation().LastMessageBox().has_value());

  Hwnd owner = MakeWindow();
  // The scripted No wins over the box's own default, which is Yes.
  EXPECT_EQ(MessageBox(owner, "first", caption, kMbYesNoCancel), kIdNo);
  EXPECT_EQ(MessageBox(kNullHwnd, "second", "", kMbOkCancel), kIdCancel);
  EXPECT_EQ(MessageBox(kNullHwnd, "third", "c", kMbYesNo | kMbDefButton2), kIdNo);
  EXPECT_EQ(MessageBox(kNullHwnd, "fourth", "c", kMbOk | kMbIconHand), kIdOk);

  // Each record keeps owner, text, caption, flags and answer; the caption bytes must come back
  // exactly as given.
  std::vector<headless::ShownMessageBox> shown = automation().MessageBoxes();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].text, "first");
  EXPECT_EQ(shown[0].caption, caption);
  EXPECT_EQ(shown[0].flags, kMbYesNoCancel);
  EXPECT_EQ(shown[0].answer, kIdNo);
  EXPECT_EQ(shown[1].answer, kIdCancel);
  EXPECT_EQ(shown[2].answer, kIdNo);
  EXPECT_EQ(automation().LastMessageBox()->text, "fourth");
  EXPECT_EQ(automation().LastMessageBox()->flags, kMbOk | kMbIconHand);

  // Clearing must leave the list empty, so that boxes from one test never show up in the next
  // one's reading.
  automation().ClearMessageBoxes();
  EXPECT_TRUE(automation().MessageBoxes().empty());
}

// A destroyed window as owner makes MessageBox return 0, which is no button id, and leaves no
// record.
TEST_F(MessageBoxTest, AnOwnerThatIsNoWindowShowsNothing) {
  Hwnd owner = MakeWindow();
  DestroyWindow(owner);
  EXPECT_EQ(MessageBox(owner, "text", "caption", kMbOk), 0);
  EXPECT_TRUE(automation().MessageBoxes().empty());
}

// Four threads show boxes at once with no script, so each gets OK; the count checks that no record
// is lost when threads add at the same time.
TEST_F(MessageBoxTest, BoxesFromSeveralThreadsAreAllRecorded) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([] { EXPECT_EQ(MessageBox(kNullHwnd, "t", "c", kMbOk), kIdOk); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(automation().MessageBoxes().size(), 4u);
}

// A plain test outside the fixture: SetDriver(nullptr) drops any installed driver, and GetDriver
// still returns a headless one, which answers a box with its default, No for kMbDefButton2 on
// Yes/No.
TEST(DefaultDriverTest, WithoutAnInstalledDriverTheLayerIsHeadless) {
  SetDriver(nullptr);
  ASSERT_NE(GetDriver(), nullptr);
  EXPECT_NE(dynamic_cast<headless::HeadlessDriver*>(GetDriver().get()), nullptr);
  EXPECT_EQ(MessageBox(kNullHwnd, "text", "caption", kMbYesNo | kMbDefButton2), kIdNo);
}

}  // namespace
}  // namespace quillan::platform
