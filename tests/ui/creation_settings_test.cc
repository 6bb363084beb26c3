// What a window and its components take from their units at creation: the window's start
// state (normal, minimised, maximised) by its stored start position and the program's kind,
// components and windows created disabled or hidden (and a type that is always created
// enabled and without a Tab stop), and the cursors made from the units' mouse-pointer data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/styles.h"
#include "platform/window.h"
#include "platform/window_class.h"
#include "ui/form_fixture.h"
#include "ui/resource/edit_box_data.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::Hex;
using testing::kWindowId;
using testing::MakeUnit;
using testing::ProbeUnit;
using testing::WindowUnit;

using CreationSettingsTest = FormTest;

std::uint64_t ReadOf(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property) {
  return runtime::Services().read_property(window_id, unit_id, property, -1);
}

TEST_F(CreationSettingsTest, TheStartPositionAndTheProgramKindDecideTheWindowsStartState) {
  const struct {
    std::uint32_t start_position;
    std::uint32_t border;  // 1 resizable, 2 fixed
    std::uint32_t program_kind;
    std::uint64_t state;  // window property 18: 0 normal, 2 minimised, 3 maximised
  } kCases[] = {
      {0, 2, 3, 0},  // where the data puts it
      {1, 2, 3, 0},  // centred
      {2, 2, 3, 2},
      {3, 1, 3, 3},
      {3, 2, 3, 3},  // a fixed frame is not made maximised, but it is shown so
      {2, 2, 0, 2},  // without a start state it is shown as it was made: minimised
      {3, 1, 0, 3},
      {3, 2, 0, 0},  // neither made nor shown maximised
  };
  FormResource resource;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    WindowData data = testing::CaptionedWindow();
    data.start_position = kCases[i].start_position;
    data.border = kCases[i].border;
    WindowRecord window;
    window.id = kWindowId + static_cast<std::uint32_t>(i);
    window.units = {WindowUnit(data), ProbeUnit(0x16010001)};
    resource.windows.push_back(std::move(window));
  }
  StartWith(std::move(resource));
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(::testing::Message() << "start position " << c.start_position << ", border "
                                      << c.border << ", program kind " << c.program_kind);
    const std::uint32_t id = kWindowId + static_cast<std::uint32_t>(i);
    state_.program_kind = c.program_kind;
    ASSERT_TRUE(Forms().CreateFormWindow(id, false, false, platform::kNullHwnd));
    platform::Hwnd hwnd = Forms().ComponentHandle(id, 0);
    EXPECT_TRUE(platform::IsWindowVisible(hwnd));
    EXPECT_EQ(platform::IsIconic(hwnd), c.state == 2);
    EXPECT_EQ(platform::IsZoomed(hwnd), c.state == 3);
    EXPECT_EQ(ReadOf(id, 0, 18), c.state);
    platform::DestroyWindow(hwnd);
  }
}

TEST_F(CreationSettingsTest, UnitFlagsCreateComponentsAndWindowsDisabledOrHidden) {
  // The probe stands for a type that is always created enabled and without a Tab stop
  // (type flag 0x8000); the edit box for one that takes both from the unit.
  testing::Probe().flags = 0x8040;
  constexpr std::uint32_t kDisabledWindow = kWindowId;
  constexpr std::uint32_t kHiddenWindow = kWindowId + 1;
  const std::vector<std::uint8_t> box = WriteEditBoxData(EditBoxData());
  auto edit_box = [&box](std::uint32_t id, std::uint32_t flags) {
    return MakeUnit(id, kEditBoxTypeTag, "box" + Hex(id), box, 10, 10, 100, 20, flags);
  };
  FormResource resource;
  WindowRecord first;
  first.id = kDisabledWindow;
  first.units = {WindowUnit(testing::CaptionedWindow(), {}, kUnitVisible | kUnitDisabled),
                 edit_box(0x16010001, kUnitVisible | kUnitTabStop),
                 edit_box(0x16010002, kUnitVisible | kUnitDisabled | kUnitTabStop),
                 edit_box(0x16010003, kUnitDisabled),
                 ProbeUnit(0x16010004, kUnitVisible | kUnitDisabled | kUnitTabStop),
                 ProbeUnit(0x16010005, kUnitTabStop | kUnitDisabled)};
  resource.windows.push_back(std::move(first));
  WindowRecord second;
  second.id = kHiddenWindow;
  second.units = {WindowUnit(testing::CaptionedWindow(), {{0, 1}}, 0), edit_box(0x16010001, 0)};
  resource.windows.push_back(std::move(second));
  StartWith(std::move(resource));
  ASSERT_TRUE(Forms().CreateFormWindow(kDisabledWindow, false, false, platform::kNullHwnd));
  ASSERT_TRUE(Forms().CreateFormWindow(kHiddenWindow, false, false, platform::kNullHwnd));

  const struct {
    std::uint32_t window;
    std::uint32_t unit;
    bool visible;
    bool disabled;
    bool tab_stop;
  } kCases[] = {
      {kDisabledWindow, 0, true, true, false},
      {kDisabledWindow, 0x16010001, true, false, true},
      {kDisabledWindow, 0x16010002, true, true, true},
      {kDisabledWindow, 0x16010003, false, true, false},
      {kDisabledWindow, 0x16010004, true, false, false},
      {kDisabledWindow, 0x16010005, false, false, false},
      {kHiddenWindow, 0, false, false, false},
      {kHiddenWindow, 0x16010001, false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Hex(c.window) + " " + Hex(c.unit));
    platform::Hwnd hwnd = Forms().ComponentHandle(c.window, c.unit);
    ASSERT_TRUE(platform::IsWindow(hwnd));
    auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(hwnd, platform::kGwlStyle));
    EXPECT_EQ((style & platform::kWsVisible) != 0, c.visible);
    EXPECT_EQ(platform::IsWindowEnabled(hwnd), !c.disabled);
    EXPECT_EQ((style & platform::kWsTabStop) != 0, c.tab_stop);
    // The common properties 5 (visible) and 6 (disabled) read the same from the window.
    EXPECT_EQ(ReadOf(c.window, c.unit, 5), c.visible ? 1u : 0u);
    EXPECT_EQ(ReadOf(c.window, c.unit, 6), c.disabled ? 1u : 0u);
  }
  // A window made hidden is open (and had its events) all the same.
  EXPECT_TRUE(platform::IsWindow(Forms().ComponentHandle(kHiddenWindow, 0)));
  EXPECT_EQ(std::count(testing::Log().begin(), testing::Log().end(), "routine 1()"), 1);
}

TEST_F(CreationSettingsTest, MousePointerDataMakesTheStoredCursorOfEachUnit) {
  const struct {
    std::uint32_t unit;
    std::vector<std::uint8_t> pointer;
    int cursor_id;  // 0: none of its own (the class cursor)
  } kCases[] = {
      {0, {2, 0, 0, 0}, platform::kIdcCross},  // the window's own unit
      {0x16010001, {}, 0},
      {0x16010002, {0, 0, 0, 0}, 0},  // the default pointer
      {0x16010003, {14, 0, 0, 0}, platform::kIdcHand},
      {0x16010004, {3, 0, 0, 0, 9, 9, 9, 9}, platform::kIdcIBeam},  // the first word counts
      {0x16010005, {4, 0}, 0},                                      // shorter than a word
      {0x16010006, {99, 0, 0, 0}, 0},                               // no such shape
      {0x16010007, {10, 0, 0, 0}, platform::kIdcSizeNs},
  };
  std::vector<Unit> units;
  for (const auto& c : kCases) {
    Unit unit = c.unit == 0 ? WindowUnit(testing::CaptionedWindow()) : ProbeUnit(c.unit);
    unit.component()->mouse_pointer = c.pointer;
    units.push_back(std::move(unit));
  }
  Start(std::move(units));
  Load();
  FormWindow* window = Forms().FindWindow(kWindowId);
  ASSERT_NE(window, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(Hex(c.unit));
    UnitSlot* slot = Forms().FindUnit(*window, c.unit);
    ASSERT_NE(slot, nullptr);
    const platform::HCursor expected =
        c.cursor_id == 0 ? platform::kNullCursor : platform::LoadCursor(c.cursor_id);
    EXPECT_EQ(slot->cursor, expected);
    EXPECT_EQ(platform::GetWindowCursor(Handle(c.unit)), expected);
  }
  // The cursors go with the window.
  platform::DestroyWindow(WindowHandle());
  for (const UnitSlot& slot : window->units) EXPECT_EQ(slot.cursor, platform::kNullCursor);
}

}  // namespace
}  // namespace quillan::ui
