// The standard controls' classes exist in every process from the start, and a class made from
// one of them (superclassing) behaves as the control while keeping the application's slot free.
#include <gtest/gtest.h>

#include <vector>

#include "platform/control_fixture.h"

namespace quillan::platform {
namespace {

using testing::ControlTest;

using StandardControlsTest = ControlTest;

// These classes are found without any RegisterClass call, with names written in mixed case, and a
// window created from each name has that class's control kind.
TEST_F(StandardControlsTest, TheClassesAreThereFromTheStart) {
  struct Expected {
    const char* name;
    ControlKind kind;
    int cursor;
  };
  const Expected classes[] = {{"EDIT", ControlKind::kEdit, kIdcIBeam},
                              {"combobox", ControlKind::kComboBox, kIdcArrow},
                              {"Static", ControlKind::kStatic, kIdcArrow}};
  for (const Expected& expected : classes) {
    WindowClass found;
    ASSERT_TRUE(GetClassInfo(expected.name, &found)) << expected.name;
    EXPECT_EQ(found.kind, expected.kind) << expected.name;
    EXPECT_EQ(found.cursor, expected.cursor) << expected.name;
    EXPECT_NE(found.window_proc, nullptr) << expected.name;
    Hwnd control = Create(expected.name, 0);
    EXPECT_EQ(GetControlKind(control), expected.kind) << expected.name;
  }
}

// Holds the edit class's procedure so SuperEditProc can pass every message on to it.
WindowProc edit_proc = nullptr;
int characters_seen = 0;

// Counts characters, then forwards everything through CallWindowProc so the window still behaves
// as an edit.
LResult SuperEditProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmChar) ++characters_seen;
  return CallWindowProc(edit_proc, hwnd, message, wparam, lparam);
}

// A superclass copies the edit class, renames it and swaps in SuperEditProc; the typed bytes
// arrive as four characters, two of them the halves of the double-byte one, and the text comes
// back unchanged.
TEST_F(StandardControlsTest, ASuperclassOfEditBehavesAsAnEdit) {
  WindowClass super;
  ASSERT_TRUE(GetClassInfo(kEditClass, &super));
  edit_proc = super.window_proc;
  super.class_name = "QuillanTestSuperEdit";
  super.window_proc = SuperEditProc;
  RegisterClass(super);
  characters_seen = 0;

  Hwnd edit = Create("QuillanTestSuperEdit", 0);
  EXPECT_EQ(GetControlKind(edit), ControlKind::kEdit);
  SetWindowLongPtr(edit, kGwlpUserData, 77);
  Type(edit, "ab\xD6\xD0");
  EXPECT_EQ(GetWindowText(edit), "ab\xD6\xD0");
  EXPECT_EQ(characters_seen, 4);
  // The edit must not use the user-data slot, so the application's 77 survives typing.
  EXPECT_EQ(GetWindowLongPtr(edit, kGwlpUserData), 77) << "the control keeps out of that slot";
  EXPECT_EQ(TakeCodes(edit).size(), 6u);
}

}  // namespace
}  // namespace quillan::platform
