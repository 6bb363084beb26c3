// The edit box's spin button (properties 21 to 23): an up-down control at the right edge of a
// single-line box, whose arrows and the Up and Down keys step the box's number within the
// spin range, each step a change of the content (event 0) as a typed one is.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/control_messages.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "ui/edit_box_component.h"
#include "ui/form_fixture.h"
#include "ui/resource/edit_box_data.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::Log;
using testing::MakeUnit;
using testing::WindowUnit;

constexpr std::uint32_t kSpinBox = 0x16010001;
constexpr std::uint32_t kMultiLine = 0x16010002;
constexpr std::uint32_t kPlain = 0x16010003;

EditBoxData SpinData(std::string content, std::int32_t lower, std::int32_t upper,
                     bool multi_line = false) {
  EditBoxData data;
  data.spin_button = 1;
  data.spin_min = lower;
  data.spin_max = upper;
  data.multi_line = multi_line ? 1 : 0;
  data.content = std::move(content);
  return data;
}

class EditBoxSpinTest : public FormTest {
 protected:
  void StartForm(const EditBoxData& spin_box) {
    constexpr std::uint32_t kFocusable = kUnitVisible | kUnitTabStop;
    Start({WindowUnit(testing::CaptionedWindow()),
           MakeUnit(kSpinBox, kEditBoxTypeTag, "spin", WriteEditBoxData(spin_box), 20, 10, 100,
                    22, kFocusable, {{kEditBoxContentChanged, 2}}),
           MakeUnit(kMultiLine, kEditBoxTypeTag, "lines",
                    WriteEditBoxData(SpinData("1", 0, 9, /*multi_line=*/true)), 20, 40, 100, 60,
                    kFocusable),
           MakeUnit(kPlain, kEditBoxTypeTag, "plain", WriteEditBoxData(EditBoxData()), 20, 110,
                    100, 22, kFocusable)});
    Load();
    Log().clear();
  }
  // The up-down control of a box, kNullHwnd without one.
  platform::Hwnd SpinOf(std::uint32_t unit) {
    platform::Hwnd child = platform::GetWindow(Handle(unit), platform::kGwChild);
    if (child == platform::kNullHwnd) return child;
    EXPECT_EQ(platform::GetClassName(child), platform::kUpDownClass);
    return child;
  }
  // A click on the spin button's upper (+1) or lower (-1) arrow, handled as the loop would.
  void ClickArrow(std::uint32_t unit, int arrow) {
    platform::Hwnd spin = SpinOf(unit);
    ASSERT_NE(spin, platform::kNullHwnd);
    platform::Rect client;
    platform::GetClientRect(spin, &client);
    automation_.Click(spin, client.Width() / 2, arrow > 0 ? 1 : client.Height() - 2);
    Pump();
  }
  void Press(std::uint32_t unit, std::uint32_t key) {
    automation_.PressKey(Handle(unit), key);
    Pump();
  }
  int Changes() {
    int changes = static_cast<int>(std::count(Log().begin(), Log().end(), "routine 2()"));
    Log().clear();
    return changes;
  }
};

TEST_F(EditBoxSpinTest, ASingleLineBoxGetsAnUpDownAtItsRightEdge) {
  StartForm(SpinData("4", 0, 5));
  platform::Hwnd spin = SpinOf(kSpinBox);
  ASSERT_NE(spin, platform::kNullHwnd);
  EXPECT_EQ(SpinOf(kMultiLine), platform::kNullHwnd) << "a multi-line box gets none";
  EXPECT_EQ(SpinOf(kPlain), platform::kNullHwnd);
  EXPECT_EQ(platform::SendMessage(spin, platform::kUdmGetBuddy, 0, 0),
            platform::HwndToLParam(Handle(kSpinBox)));
  auto placed = [this, spin] {
    platform::Rect box;
    platform::GetClientRect(Handle(kSpinBox), &box);
    platform::Rect rect;
    platform::GetWindowRect(spin, &rect);
    platform::Point corner{rect.left, rect.top};
    platform::ScreenToClient(Handle(kSpinBox), &corner);
    return corner.x == box.right - kSpinButtonWidth && corner.y == 0 &&
           rect.Width() == kSpinButtonWidth && rect.Height() == box.Height();
  };
  EXPECT_TRUE(placed());
  EXPECT_TRUE(platform::IsWindowVisible(spin));
  // The box keeps its own rectangle; the spin button follows it.
  EXPECT_EQ(Read(kSpinBox, 2), 100u);
  Write(kSpinBox, 2, 150);
  EXPECT_TRUE(placed());
  Write(kSpinBox, 5, 0);
  EXPECT_FALSE(platform::IsWindowVisible(spin));
  // Tab goes from box to box, past the spin button.
  Write(kSpinBox, 5, 1);
  platform::SetFocus(Handle(kSpinBox));
  Press(kSpinBox, platform::kVkTab);
  EXPECT_EQ(platform::GetFocus(), Handle(kMultiLine));
}

TEST_F(EditBoxSpinTest, ArrowsAndKeysStepTheNumberWithinTheRangeAsChanges) {
  StartForm(SpinData("4", 0, 5));
  EXPECT_EQ(Read(kSpinBox, 21), 1u);
  EXPECT_EQ(Read(kSpinBox, 22), 0u);
  EXPECT_EQ(Read(kSpinBox, 23), 5u);

  const struct {
    const char* what;
    int arrow;        // +1 up, -1 down
    bool key;         // the Up or Down key in the box instead of a click
    std::int64_t lower;  // written to properties 22 and 23 before the step, when not -1
    std::int64_t upper;
    const char* content;
    int changes;
  } kSteps[] = {
      {"up", 1, false, -1, -1, "5", 1},
      {"at the upper end", 1, false, -1, -1, "5", 0},
      {"the Down key", -1, true, -1, -1, "4", 1},
      {"the Up key", 1, true, -1, -1, "5", 1},
      {"a wider range", 1, false, 0, 10, "6", 1},
      {"a range above the number", 1, false, 7, 10, "7", 1},
      {"down at the lower end", -1, true, -1, -1, "7", 0},
      {"a range that runs down", 1, false, 9, 2, "6", 1},
  };
  platform::SetFocus(Handle(kSpinBox));
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.what);
    if (step.lower != -1) {
      Write(kSpinBox, 22, static_cast<std::uint64_t>(step.lower));
      Write(kSpinBox, 23, static_cast<std::uint64_t>(step.upper));
      EXPECT_EQ(Changes(), 0) << "a new range changes no content";
    }
    if (step.key) {
      Press(kSpinBox, step.arrow > 0 ? platform::kVkUp : platform::kVkDown);
    } else {
      ClickArrow(kSpinBox, step.arrow);
    }
    EXPECT_EQ(ReadText(kSpinBox, 8), step.content);
    EXPECT_EQ(Changes(), step.changes);
  }
  EXPECT_EQ(platform::GetFocus(), Handle(kSpinBox)) << "the keyboard stays with the box";

  // A typed number is where the next step starts; the range and the number are kept in the
  // component data.
  WriteText(kSpinBox, 8, "3");
  Changes();
  ClickArrow(kSpinBox, -1);
  EXPECT_EQ(ReadText(kSpinBox, 8), "4");
  EXPECT_EQ(Changes(), 1);
  std::optional<EditBoxData> data = ReadEditBoxData(
      static_cast<Component*>(Forms().WindowObject(testing::kWindowId, kSpinBox))->GetData());
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->spin_min, 9);
  EXPECT_EQ(data->spin_max, 2);
  EXPECT_EQ(data->content, "4");

  // A disabled box takes no steps.
  Write(kSpinBox, 6, 1);
  ClickArrow(kSpinBox, 1);
  EXPECT_EQ(ReadText(kSpinBox, 8), "4");
  EXPECT_EQ(Changes(), 0);
}

TEST_F(EditBoxSpinTest, TheSpinButtonPropertyMakesTheBoxAnew) {
  StartForm(SpinData("8", 0, 10));
  Write(kSpinBox, 21, 0);
  EXPECT_EQ(SpinOf(kSpinBox), platform::kNullHwnd);
  EXPECT_EQ(ReadText(kSpinBox, 8), "8");
  platform::SetFocus(Handle(kSpinBox));
  Press(kSpinBox, platform::kVkUp);
  EXPECT_EQ(ReadText(kSpinBox, 8), "8") << "without a spin button Up is the box's own";

  Write(kSpinBox, 21, 1);
  ASSERT_NE(SpinOf(kSpinBox), platform::kNullHwnd);
  ClickArrow(kSpinBox, 1);
  EXPECT_EQ(ReadText(kSpinBox, 8), "9");
  EXPECT_EQ(Read(kSpinBox, 2), 100u) << "made anew at the same width, again and again";

  // A multi-line box is made anew without one, a single-line one with one.
  Write(kSpinBox, 15, 1);
  EXPECT_EQ(SpinOf(kSpinBox), platform::kNullHwnd);
  Write(kSpinBox, 15, 0);
  EXPECT_NE(SpinOf(kSpinBox), platform::kNullHwnd);
  EXPECT_EQ(Read(kSpinBox, 2), 100u);
}

}  // namespace
}  // namespace quillan::ui
