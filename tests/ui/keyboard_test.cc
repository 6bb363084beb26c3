// A window's keyboard handling before dispatch: Tab order, Escape, Enter and default buttons,
// the keys a component claims, option-style buttons, the help key, components that see
// messages first, and a disabled window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ui/form_fixture.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::Log;
using testing::MakeUnit;
using testing::Probe;
using testing::ProbeUnit;
using testing::WindowUnit;

// Unit ids of the two probes, the multi-line box and the single-line box; the Tab order follows
// the order StartForm passes them to Start.
constexpr std::uint32_t kFirst = 0x16010001;
constexpr std::uint32_t kSecond = 0x16010002;
constexpr std::uint32_t kEdit = 0x16010003;
constexpr std::uint32_t kSingleLine = 0x16010004;

class KeyboardTest : public FormTest {
 protected:
  // Builds a window with the two probes, then a 100x60 multi-line box whose input mode is
  // edit_mode and a 100x22 single-line box at y 70, both visible tab stops. Load runs only after
  // Start has the units, and the focus begins on kFirst.
  void StartForm(const WindowData& window, std::uint32_t edit_mode = 0) {
    EditBoxData multi_line;
    multi_line.multi_line = 1;
    multi_line.input_mode = edit_mode;
    constexpr std::uint32_t kTab = kUnitVisible | kUnitTabStop;
    Start({WindowUnit(window), ProbeUnit(kFirst), ProbeUnit(kSecond),
           MakeUnit(kEdit, kEditBoxTypeTag, "edit", WriteEditBoxData(multi_line), 0, 0, 100, 60,
                    kTab),
           MakeUnit(kSingleLine, kEditBoxTypeTag, "line", WriteEditBoxData(EditBoxData()), 0, 70,
                    100, 22, kTab)});
    Load();
  }
  // Sends the key to whatever holds the focus now, then pumps so the window's key handling has run
  // before the test reads the focus or the text.
  void Press(std::uint32_t key, std::uint32_t modifiers = 0) {
    automation_.PressKey(platform::GetFocus(), key, modifiers);
    Pump();
  }
};

// Four Tab presses walk through kSecond, kEdit and kSingleLine, then wrap to kFirst; Shift+Tab
// from kFirst then goes back to the last unit.
TEST_F(KeyboardTest, TabAndShiftTabFollowTheArrayOrder) {
  StartForm(testing::CaptionedWindow());
  EXPECT_EQ(platform::GetFocus(), Handle(kFirst));
  const std::uint32_t forward[] = {kSecond, kEdit, kSingleLine, kFirst};
  for (std::uint32_t unit : forward) {
    Press(platform::kVkTab);
    EXPECT_EQ(platform::GetFocus(), Handle(unit)) << std::hex << unit;
  }
  Press(platform::kVkTab, platform::headless::kModShift);
  EXPECT_EQ(platform::GetFocus(), Handle(kSingleLine));
  EXPECT_EQ(platform::GetWindowText(Handle(kSingleLine)), "") << "no tab was typed";
}

// Escape closes the window even while the multi-line box, which keeps Enter for itself, holds the
// focus; CaptionedWindow leaves escape_closes on, since the next test has to clear it.
TEST_F(KeyboardTest, EscapeClosesTheWindowWhateverHasTheFocusWhenTheOptionIsOn) {
  StartForm(testing::CaptionedWindow());
  platform::SetFocus(Handle(kEdit));
  Press(platform::kVkEscape);
  EXPECT_FALSE(Forms().AnyWindowOpen());
}

TEST_F(KeyboardTest, EscapeDoesNothingWhenTheOptionIsOff) {
  WindowData window = testing::CaptionedWindow();
  window.escape_closes = 0;
  StartForm(window);
  Press(platform::kVkEscape);
  EXPECT_TRUE(Forms().AnyWindowOpen());
}

// An editable multi-line box keeps Enter: a line break lands between the typed letters and the
// focus does not move.
TEST_F(KeyboardTest, EnterBelongsToAnEditableMultiLineBox) {
  StartForm(testing::CaptionedWindow());
  platform::SetFocus(Handle(kEdit));
  automation_.TypeText(Handle(kEdit), "a");
  Press(platform::kVkReturn);
  automation_.TypeText(Handle(kEdit), "b");
  Pump();
  EXPECT_EQ(platform::GetWindowText(Handle(kEdit)), "a\r\nb");
  EXPECT_EQ(platform::GetFocus(), Handle(kEdit));
}

// The first Enter leaves the read-only box for the next tab stop; once the probes act on Enter,
// the next one goes to kFirst and the focus stays put.
TEST_F(KeyboardTest, EnterGoesToADefaultButtonOrMovesTheFocusWhenTheOptionIsOn) {
  WindowData window = testing::CaptionedWindow();
  window.enter_moves_focus = 1;
  StartForm(window, /*edit_mode=*/1);  // a read-only multi-line box does not claim Enter
  platform::SetFocus(Handle(kEdit));
  Press(platform::kVkReturn);
  EXPECT_EQ(platform::GetFocus(), Handle(kSingleLine));

  Probe().acts_on_enter = true;
  Press(platform::kVkReturn);
  EXPECT_EQ(Log().back(), "enter 16010001") << "the first component that acts on Enter";
  EXPECT_EQ(platform::GetFocus(), Handle(kSingleLine));
}

// With enter_moves_focus off, Enter neither moves the focus nor puts text into the single-line
// box.
TEST_F(KeyboardTest, EnterWithTheOptionOffReachesTheControl) {
  StartForm(testing::CaptionedWindow());
  platform::SetFocus(Handle(kSingleLine));
  Press(platform::kVkReturn);
  EXPECT_EQ(platform::GetFocus(), Handle(kSingleLine));
  EXPECT_EQ(platform::GetWindowText(Handle(kSingleLine)), "");
}

// While the window is disabled, the typed x and the Escape are dropped rather than held: after
// enabling and pumping, the window is still open and the box is empty.
TEST_F(KeyboardTest, KeysOfADisabledWindowAreDropped) {
  StartForm(testing::CaptionedWindow());
  platform::SetFocus(Handle(kSingleLine));
  platform::EnableWindow(WindowHandle(), false);
  automation_.TypeText(Handle(kSingleLine), "x");
  Press(platform::kVkEscape);
  EXPECT_TRUE(Forms().AnyWindowOpen());
  platform::EnableWindow(WindowHandle(), true);
  Pump();
  EXPECT_EQ(platform::GetWindowText(Handle(kSingleLine)), "");
}

// F1 opens nothing while help_file names a missing file; once the file exists, one F1 opens
// exactly that path.
TEST_F(KeyboardTest, TheHelpKeyOpensTheHelpFileWhenTheOptionIsOnAndTheFileExists) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "quillan_help_test.hlp";
  WindowData window = testing::CaptionedWindow();
  window.help_key = 1;
  window.help_file = file.string();
  StartForm(window);
  Press(platform::kVkF1);
  EXPECT_TRUE(automation_.OpenedDocuments().empty()) << "no such file";
  std::FILE* created = std::fopen(file.string().c_str(), "w");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  Press(platform::kVkF1);
  EXPECT_EQ(automation_.OpenedDocuments(), (std::vector<std::string>{file.string()}));
  std::filesystem::remove(file);
}

// With these probe flags the arrow keys move the focus among the probes: Right and Down go
// forward, Up goes back, and going forward past kSecond wraps to kFirst.
TEST_F(KeyboardTest, OptionButtonsMoveWithTheArrowKeys) {
  Probe().flags = 0x40 | 0x400;
  StartForm(testing::CaptionedWindow());
  ASSERT_EQ(platform::GetFocus(), Handle(kFirst));
  Press(platform::kVkRight);
  EXPECT_EQ(platform::GetFocus(), Handle(kSecond));
  Press(platform::kVkDown);
  EXPECT_EQ(platform::GetFocus(), Handle(kFirst)) << "past the last option: the first again";
  Press(platform::kVkUp);
  EXPECT_EQ(platform::GetFocus(), Handle(kSecond));
}

// With pre_translates_keys set, kFirst sees the Escape before the window does and takes it. The
// window stays open and the log holds that single entry; clearing the log after StartForm drops
// the creation entries.
TEST_F(KeyboardTest, ComponentsThatAskSeeTheMessagesFirst) {
  Probe().flags = 0x40 | 0x20;
  Probe().pre_translates_keys = true;
  StartForm(testing::CaptionedWindow());
  Log().clear();
  Press(platform::kVkEscape);
  EXPECT_TRUE(Forms().AnyWindowOpen()) << "the first probe took the key";
  EXPECT_EQ(Log(), (std::vector<std::string>{"pre-translate 16010001 key 27"}));
}

}  // namespace
}  // namespace quillan::ui
