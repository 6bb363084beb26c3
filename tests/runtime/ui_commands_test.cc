// The core commands that reach the window system: the clipboard (headless back end),
// InfoBox and the combo box's GetItemData.
#include <memory>
#include <string>
#include <thread>

#include "platform/clipboard.h"
#include "platform/headless/automation.h"
#include "platform/message_box.h"
#include "runtime/core_commands.h"
#include "runtime/fake_form_set.h"
#include "runtime/heap.h"
#include "runtime/runtime_fixture.h"
#include "runtime/service_table.h"
#include "runtime/values.h"

namespace quillan::runtime {
namespace {

using testing::FakeFormSet;
using testing::Gbk;

// Every test gets the headless automation installed as a member before its body runs, so the
// clipboard and message box calls below go to the headless back end that the test can script and
// inspect.
class UiCommandsTest : public testing::RuntimeTest {
 protected:
  platform::headless::Automation automation_ = platform::headless::Automation::Install();
};

TEST_F(UiCommandsTest, ClipboardRoundTrip) {
  std::string text = Gbk("密文 208, 212");
  char* value = NewText(text);
  // SetClipboardText answers a bool record whose low word is 1 on success; the text is a heap
  // block of the runtime, freed at the end of this test.
  ArgRecord set = CallCore(SetClipboardText, {ArgRecord::Text(value)});
  EXPECT_EQ(set.tag, kTagBool);
  EXPECT_EQ(set.low, 1u);
  EXPECT_EQ(automation_.ClipboardText(), text);

  // A successful GetClipboardText hands back a new text block that the caller owns, which is why
  // it is freed before LiveBlocks is checked.
  ArgRecord got = CallCore(GetClipboardText, {});
  EXPECT_EQ(got.tag, kTagText);
  EXPECT_EQ(TextView(got.AsText()), text);
  Free(got.AsPointer());
  Free(value);

  // ClearClipboard answers no value, and afterwards the headless clipboard holds no text at all,
  // not an empty string.
  ArgRecord cleared = CallCore(ClearClipboard, {});
  EXPECT_EQ(cleared.tag, kTagNone);
  EXPECT_EQ(automation_.ClipboardText(), std::nullopt);
  got = CallCore(GetClipboardText, {});
  // With nothing on the clipboard the answer is a null pointer, so nothing is left to free and
  // LiveBlocks must be back to 0.
  EXPECT_EQ(got.AsPointer(), nullptr);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(UiCommandsTest, ClipboardHeldElsewhereGivesFalseOrEmpty) {
  automation_.SetClipboardText("kept");
  ASSERT_TRUE(platform::OpenClipboard(platform::kNullHwnd));
  // This thread holds the clipboard open: commands on another thread cannot open it and
  // answer false or empty without touching its contents.
  std::thread([] {
    EXPECT_EQ(CallCore(SetClipboardText, {ArgRecord::Text("new")}).low, 0u);
    EXPECT_EQ(CallCore(GetClipboardText, {}).AsPointer(), nullptr);
    // The result of ClearClipboard is not checked here; only its effect is, through the text that
    // is still there after the clipboard is closed.
    CallCore(ClearClipboard, {});
  }).join();
  platform::CloseClipboard();
  // Only after this thread closes the clipboard can the content be read back unchanged, which
  // shows that the refused set and clear left it alone.
  EXPECT_EQ(automation_.ClipboardText(), "kept");
}

// Every value kind is turned into text for the box: an int prints in decimal, a bool prints as its
// word, and a null byte array or a component prints as the empty string.
TEST_F(UiCommandsTest, InfoBoxShowsValuesAsTextWithDefaults) {
  struct Case {
    ArgRecord message;
    std::string text;
  } cases[] = {
      {ArgRecord::Text("hello"), "hello"},
      {ArgRecord::Int(-5), "-5"},
      {ArgRecord::Bool(false), Gbk("假")},
      {ArgRecord::Bytes(nullptr), ""},
      {ArgRecord::Component(1, 2, kTagComboBox), ""},
  };
  for (const Case& c : cases) {
    CallCore(InfoBox, {c.message});
    EXPECT_EQ(boxes_.back().text, c.text);
    EXPECT_EQ(boxes_.back().caption, Gbk("信息："));
    // With only a message given, the style is 0x2000 and the caption is the default.
    EXPECT_EQ(boxes_.back().style, 0x2000u);
  }
  std::string title = Gbk("标题");
  // A style that already carries 0x1000, such as 0x1034, is kept as given, while 0x24 gains 0x2000
  // and becomes 0x2024.
  CallCore(InfoBox, {ArgRecord::Text("x"), ArgRecord::Int(0x1034), ArgRecord::Text(title.c_str())});
  EXPECT_EQ(boxes_.back().caption, title);
  EXPECT_EQ(boxes_.back().style, 0x1034u);
  CallCore(InfoBox, {ArgRecord::Text("x"), ArgRecord::Int(0x24)});
  EXPECT_EQ(boxes_.back().style, 0x2024u);
}

TEST_F(UiCommandsTest, InfoBoxAnswersWithTheButtonNumber) {
  // Through the platform's own message box this time.
  state_.message_box = nullptr;
  struct Case {
    int button;
    std::int32_t reply;
  } cases[] = {{platform::kIdOk, 0},    {platform::kIdCancel, 1},  {platform::kIdAbort, 2},
               {platform::kIdRetry, 3}, {platform::kIdIgnore, 4},  {platform::kIdYes, 5},
               {platform::kIdNo, 6},    {platform::kIdTryAgain, 0}};
  for (const Case& c : cases) {
    automation_.AnswerMessageBox(c.button);
    ArgRecord r = CallCore(InfoBox, {ArgRecord::Text("q"), ArgRecord::Int(3)});
    EXPECT_EQ(r.tag, kTagInt);
    EXPECT_EQ(r.AsInt(), c.reply) << c.button;
  }
  ASSERT_TRUE(automation_.LastMessageBox().has_value());
  EXPECT_EQ(automation_.LastMessageBox()->caption, Gbk("信息："));
  // Style 3 given in each call is shown with 0x2000 added, 0x2003, and without an owner window.
  EXPECT_EQ(automation_.LastMessageBox()->flags, 0x2003u);
  EXPECT_EQ(automation_.LastMessageBox()->owner, platform::kNullHwnd);
}

TEST_F(UiCommandsTest, GetItemDataAnswersForValidIndexesOnly) {
  ArgRecord combo =
      ArgRecord::Component(FakeFormSet::kWindowId, FakeFormSet::kComboUnitId, kTagComboBox);
  // Without a loaded form set there is no combo box to ask.
  EXPECT_EQ(CallCore(GetItemData, {combo, ArgRecord::Int(0)}).AsInt(), -1);
  auto forms = std::make_unique<FakeFormSet>();
  forms->item_data = {1, 7, 20};
  state_.form_set = std::move(forms);
  struct Case {
    std::int32_t index, value;
  } cases[] = {{0, 1}, {2, 20}, {1, 7}, {3, -1}, {-1, -1}, {INT32_MIN, -1}};
  for (const Case& c : cases) {
    ArgRecord r = CallCore(GetItemData, {combo, ArgRecord::Int(c.index)});
    EXPECT_EQ(r.tag, kTagInt);
    EXPECT_EQ(r.AsInt(), c.value) << c.index;
  }
  // A component whose unit id is not the fake set's combo box also answers -1.
  ArgRecord other = ArgRecord::Component(FakeFormSet::kWindowId, 0x16010009, kTagComboBox);
  EXPECT_EQ(CallCore(GetItemData, {other, ArgRecord::Int(0)}).AsInt(), -1);
}

}  // namespace
}  // namespace quillan::runtime
