// The static control: its text and styles as back ends read them, and the clicks that
// SS_NOTIFY reports to the parent.
#include <gtest/gtest.h>

#include <vector>

#include "platform/control_fixture.h"

namespace quillan::platform {
namespace {

using testing::ControlTest;
using testing::Notices;

using StaticControlTest = ControlTest;
using Codes = std::vector<std::uint16_t>;

// The label's bytes are kept and returned unchanged; after ClearShown, SetWindowText must report a
// text change, and masking the type bits with kSsSunken leaves center and sunken as created.
TEST_F(StaticControlTest, TextAndStylesAreKeptForTheBackEnd) {
  // "算法："
  Hwnd label = Create(kStaticClass, kSsCenter | kSsSunken, "\xCB\xE3\xB7\xA8\xA3\xBA");
  EXPECT_EQ(GetControlKind(label), ControlKind::kStatic);
  EXPECT_EQ(GetWindowText(label), "\xCB\xE3\xB7\xA8\xA3\xBA");
  ClearShown();
  EXPECT_TRUE(SetWindowText(label, "\xC3\xDC\xC2\xEB\xA3\xBA"));  // "密码："
  EXPECT_EQ(GetWindowText(label), "\xC3\xDC\xC2\xEB\xA3\xBA");
  EXPECT_TRUE(WasShown(label, WindowChange::kText));
  auto style = static_cast<std::uint32_t>(GetWindowLongPtr(label, kGwlStyle));
  EXPECT_EQ(style & (kSsTypeMask | kSsSunken), kSsCenter | kSsSunken);
}

// Without kSsNotify a click and a double-click tell the parent nothing; with it, they give exactly
// kStnClicked then kStnDblClk.
TEST_F(StaticControlTest, OnlyTheNotifyStyleReportsClicks) {
  Hwnd plain = Create(kStaticClass, kSsLeft, "plain");
  automation().Click(plain, 2, 2);
  PostInput(plain, kWmLButtonDblClk, kMkLButton, 0);
  Pump();
  EXPECT_TRUE(Notices().empty());

  Hwnd notifying = Create(kStaticClass, kSsNotify, "notifying");
  automation().Click(notifying, 2, 2);
  PostInput(notifying, kWmLButtonDblClk, kMkLButton, 0);
  Pump();
  EXPECT_EQ(TakeCodes(notifying), (Codes{kStnClicked, kStnDblClk}));
}

}  // namespace
}  // namespace quillan::platform
