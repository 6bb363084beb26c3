// The tool as a user meets it, on the headless back end: the real program record and main
// window, driven through the toolbar, the boxes, the list, the keyboard and the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/scheme_routines.h"
#include "app/toolbar_handler.h"
#include "platform/headless/automation.h"
#include "platform/platform.h"
#include "runtime/runtime_fixture.h"
#include "runtime/startup.h"
#include "runtime/values.h"
#include "ui/window_form_set.h"

namespace quillan::app {
namespace {

using runtime::testing::Gbk;

// Used only to find the frame's rectangle for the layout check.
constexpr std::uint32_t kFrameLabel = 0x16010039;  // 标签1
// The algorithm number as the list shows it, counting from 1.
constexpr int kRijndael = 16;

class ToolWindowTest : public runtime::testing::RuntimeTest {
 protected:
  // The strength mode is read through the free function StrengthMode(), so it is reset here; a
  // test that toggled it would otherwise leave later tests in strengthened mode. The runtime is
  // initialised before the start window is loaded from it.
  ToolWindowTest() : automation_(platform::headless::Automation::Install()) {
    ResetStrengthMode();
    state_.message_box = nullptr;  // the platform's boxes, which the automation records
    state_.form_reader = &ui::WindowFormSet::Read;
    // A 1280×1024 screen is what the centring check in TheWindowLooksAsDescribed works out from.
    automation_.SetScreenSize({1280, 1024});
    runtime::InitialiseRuntime(QuillanProgram());
    runtime::LoadStartWindow(kMainWindow);
  }
  ~ToolWindowTest() override {
    // The windows are destroyed first, and any messages they leave queued are then drained. The
    // driver is removed last, so nothing reaches the next test.
    state_.form_set.reset();
    platform::Message message;
    while (platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmRemove)) {
    }
    platform::SetDriver(nullptr);
  }

  platform::Hwnd Handle(std::uint32_t unit) {
    return state_.form_set->ComponentHandle(kMainWindow, unit);
  }
  void Pump() { runtime::ProcessWaitingMessages(); }
  void Press(std::int32_t button) {
    // Toolbar button numbers count from 0, while the toolbar's command ids count from 1. Pressed
    // uses the same +1.
    platform::PostInput(Handle(kToolbar), platform::kWmDesktopButton,
                        static_cast<platform::WParam>(button + 1), 0);
    Pump();
  }
  void ChooseAlgorithm(int number) {
    // The list is zero-based, so ChooseAlgorithm(16) selects item 15.
    platform::PostInput(Handle(kAlgorithmList), platform::kWmDesktopChooseItem,
                        static_cast<platform::WParam>(number - 1), 0);
    Pump();
  }
  // Types into a box as a user does: click into it, go to the end, type.
  void Type(std::uint32_t unit, const std::string& text) {
    platform::PostInput(Handle(unit), platform::kWmDesktopFocus, 0, 0);
    // Ctrl+End puts the caret at the end, so Type appends to what the box already holds. Tests
    // that need a fresh box clear it with SetWindowText first.
    automation_.PressKey(Handle(unit), platform::kVkEnd, platform::headless::kModControl);
    automation_.TypeText(Handle(unit), text);
    Pump();
  }
  std::string Text(std::uint32_t unit) { return platform::GetWindowText(Handle(unit)); }
  bool Pressed(std::int32_t button) {
    auto state = platform::SendMessage(Handle(kToolbar), platform::kTbGetState,
                                       static_cast<platform::WParam>(button + 1), 0);
    return (state & platform::kTbStatePressed) != 0;
  }

  // What the scheme's routines make of the texts, inside this program's runtime.
  static std::string EncryptedByTheScheme(const std::string& text, const std::string& password,
                                          int algorithm, bool strengthened) {
    Owned input(runtime::NewText(text));
    Owned key(runtime::NewText(password));
    // The program's own runtime is used, so the result can be compared byte for byte with what the
    // window shows. The Owned wrappers free the three texts.
    Owned result(strengthened ? EncryptStrengthened(input.text(), key.text(), algorithm)
                              : EncryptNormal(input.text(), key.text(), algorithm));
    return std::string(runtime::TextView(result.text()));
  }

  platform::headless::Automation automation_;
};

TEST_F(ToolWindowTest, TheWindowLooksAsDescribed) {
  // Unit 0 is the window itself, not one of its controls.
  platform::Hwnd window = state_.form_set->ComponentHandle(kMainWindow, 0);
  EXPECT_EQ(platform::GetWindowText(window), "Quillan");
  platform::Rect rect;
  platform::GetWindowRect(window, &rect);
  // Centring on the 1280×1024 screen gives (1280 − 418) / 2 = 431 and (1024 − 256) / 2 = 384.
  EXPECT_EQ(rect, (platform::Rect{431, 384, 431 + 418, 384 + 256})) << "centred";
  platform::Image icon;
  EXPECT_TRUE(platform::GetIconImage(
      static_cast<platform::HIcon>(platform::SendMessage(window, platform::kWmGetIcon, 1, 0)),
      &icon));
  EXPECT_EQ(icon.width, 32);

  // The list: twenty algorithms, none chosen; the boxes: empty, password and read-only.
  EXPECT_EQ(platform::SendMessage(Handle(kAlgorithmList), platform::kCbGetCount, 0, 0), 20);
  // A current selection of -1 means no algorithm is chosen, and Encrypt then gives the empty text.
  EXPECT_EQ(platform::SendMessage(Handle(kAlgorithmList), platform::kCbGetCurSel, 0, 0), -1);
  EXPECT_EQ(platform::SendMessage(Handle(kPasswordBox), platform::kEmGetPasswordChar, 0, 0), '*');
  EXPECT_NE(
      platform::GetWindowLongPtr(Handle(kResultBox), platform::kGwlStyle) & platform::kEsReadOnly,
      0);
  EXPECT_EQ(Text(kInputBox), "");

  // The toolbar lies along the bottom of the client area, spanning it, below the frame.
  platform::Rect client;
  platform::GetClientRect(window, &client);
  platform::Rect toolbar;
  platform::Rect frame;
  platform::GetWindowRect(Handle(kToolbar), &toolbar);
  platform::GetWindowRect(Handle(kFrameLabel), &frame);
  // GetWindowRect gives screen coordinates, so the client origin is converted to screen
  // coordinates before the two are compared.
  platform::Point origin{0, 0};
  platform::ClientToScreen(window, &origin);
  EXPECT_EQ(toolbar.left, origin.x);
  EXPECT_EQ(toolbar.Width(), client.Width());
  // The toolbar's bottom edge meets the bottom of the client area.
  EXPECT_EQ(toolbar.bottom, origin.y + client.Height());
  EXPECT_GE(toolbar.top, frame.bottom);
  EXPECT_FALSE(Pressed(kStrengthenButton));
}

TEST_F(ToolWindowTest, TabVisitsTheListThePasswordTheResultTheInputAndTheToolbar) {
  // The list holds the focus at start. The fifth Tab brings it back to the list, so the order is a
  // cycle of five.
  EXPECT_EQ(platform::GetFocus(), Handle(kAlgorithmList));
  for (std::uint32_t unit : {kPasswordBox, kResultBox, kInputBox, kToolbar, kAlgorithmList}) {
    automation_.PressKey(platform::GetFocus(), platform::kVkTab);
    Pump();
    EXPECT_EQ(platform::GetFocus(), Handle(unit)) << std::hex << unit;
  }
}

TEST_F(ToolWindowTest, SpaceAndEnterPressTheToolbarButtonTheKeyboardIsOn) {
  platform::SetFocus(Handle(kToolbar));
  // Pumping lets the focus change be handled before keys are sent.
  Pump();
  // 加强, the first button, takes the keyboard; Space switches the strengthened mode on and
  // Enter off again, as clicks do.
  for (std::uint32_t key : {platform::kVkSpace, platform::kVkReturn}) {
    automation_.PressKey(Handle(kToolbar), key);
    Pump();
    // Space turns the mode on and Enter turns it off again, so Pressed is true only after Space.
    EXPECT_EQ(Pressed(kStrengthenButton), key == platform::kVkSpace) << key;
  }
  EXPECT_EQ(platform::GetFocus(), Handle(kToolbar)) << "Enter stays with the toolbar";
}

TEST_F(ToolWindowTest, BeforeAnAlgorithmIsChosenEncryptionGivesTheEmptyText) {
  Type(kPasswordBox, "sesame");
  Type(kInputBox, "text");
  Press(kEncryptButton);
  EXPECT_EQ(Text(kResultBox), "");
  Press(kDecryptButton);
  EXPECT_EQ(Text(kResultBox), "");
  // A password is present, yet no box appears: the missing algorithm alone empties the result.
  EXPECT_TRUE(automation_.MessageBoxes().empty());
}

TEST_F(ToolWindowTest, PasteOfATextGbkCannotHoldNamesTheCharacterAndChangesNoBox) {
  Type(kInputBox, Gbk("我打的字"));
  // The result box is preset, so the test can show that a refused paste leaves it alone.
  platform::SetWindowText(Handle(kResultBox), "183, 203");
  struct Case {
    char32_t character;
    const char* name;
  };
  for (const Case& c : {Case{U'\U0001F600', "U+1F600"}, Case{U'\u0E01', "U+0E01"}}) {
    automation_.ClearMessageBoxes();
    // Puts a clipboard text holding a character that GBK cannot encode. The message names that
    // character as U+ followed by its hex digits.
    automation_.SetRefusedClipboardText(c.character);
    // The box is answered in advance with OK.
    automation_.AnswerMessageBox(platform::kIdOk);
    Press(kPasteButton);
    ASSERT_EQ(automation_.MessageBoxes().size(), 1u) << c.name;
    EXPECT_EQ(automation_.LastMessageBox()->text,
              Gbk("粘贴板上的文字含有不能使用的字符：") + c.name + Gbk("，没有粘贴。"));
    EXPECT_EQ(automation_.LastMessageBox()->caption, Gbk("提示信息"));
    // Only the low byte of the message box flags is compared.
    EXPECT_EQ(automation_.LastMessageBox()->flags & 0xFF, 64u);
    EXPECT_EQ(Text(kInputBox), Gbk("我打的字"));
    EXPECT_EQ(Text(kResultBox), "183, 203");
  }
  // An empty clipboard still empties the boxes, as before, and says nothing.
  automation_.ClearMessageBoxes();
  // Empties the clipboard through the platform's own calls, with no owner window.
  platform::OpenClipboard(platform::kNullHwnd);
  platform::EmptyClipboard();
  platform::CloseClipboard();
  Press(kPasteButton);
  EXPECT_TRUE(automation_.MessageBoxes().empty());
  EXPECT_EQ(Text(kInputBox), "");
  EXPECT_EQ(Text(kResultBox), "");
}

TEST_F(ToolWindowTest, EncryptCopyPasteDecryptGivesTheTextBackInBothModes) {
  const std::string text = Gbk("今天下午三点见 at 3pm");
  for (bool strengthened : {false, true}) {
    SCOPED_TRACE(strengthened ? "strengthened" : "normal");
    // Pressing toggles the mode. It is pressed only on the second pass, so the first pass runs
    // normal and the second strengthened.
    if (strengthened) Press(kStrengthenButton);
    ChooseAlgorithm(kRijndael);
    // Both boxes are cleared because Type appends to whatever is there.
    platform::SetWindowText(Handle(kPasswordBox), "");
    platform::SetWindowText(Handle(kInputBox), "");
    Type(kPasswordBox, "sesame");
    Type(kInputBox, text);
    Press(kEncryptButton);
    std::string ciphertext = Text(kResultBox);
    EXPECT_EQ(ciphertext, EncryptedByTheScheme(text, "sesame", kRijndael, strengthened))
        << "the same text as the command line makes";

    automation_.AnswerMessageBox(platform::kIdOk);
    Press(kCopyButton);
    ASSERT_FALSE(automation_.MessageBoxes().empty());
    EXPECT_EQ(automation_.LastMessageBox()->text, Gbk("加密内容已复制到粘贴板！"));
    EXPECT_EQ(automation_.LastMessageBox()->caption, Gbk("提示信息"));
    EXPECT_EQ(automation_.LastMessageBox()->flags & 0xFF, 64u);
    // Copy puts the result box text on the clipboard unchanged.
    EXPECT_EQ(automation_.ClipboardText(), ciphertext);

    // Paste moves the clipboard into the input box and empties the result box, ready for
    // decryption.
    Press(kPasteButton);
    EXPECT_EQ(Text(kInputBox), ciphertext);
    EXPECT_EQ(Text(kResultBox), "");
    Press(kDecryptButton);
    EXPECT_EQ(Text(kResultBox), text);
  }
}

TEST_F(ToolWindowTest, StrengthenTogglesTheButtonsLookAndTheMode) {
  Press(kStrengthenButton);
  EXPECT_TRUE(Pressed(kStrengthenButton));
  // StrengthMode() reads kStrengthened while the button is down, and 0 after the second press.
  EXPECT_EQ(StrengthMode(), kStrengthened);
  Press(kStrengthenButton);
  EXPECT_FALSE(Pressed(kStrengthenButton));
  EXPECT_EQ(StrengthMode(), 0);
}

TEST_F(ToolWindowTest, OnlyStrengthenedEncryptionTrimsSpaces) {
  ChooseAlgorithm(3);
  const std::string text = "  padded  ";
  Type(kPasswordBox, " pw ");
  Type(kInputBox, text);
  Press(kEncryptButton);
  // The ciphertext becomes the new input, so the same password and algorithm decrypt it.
  platform::SetWindowText(Handle(kInputBox), Text(kResultBox));
  Press(kDecryptButton);
  EXPECT_EQ(Text(kResultBox), text) << "normal mode keeps the spaces";

  // The password box still holds " pw ". Strengthened encryption trims it, but decryption below
  // does not.
  Press(kStrengthenButton);
  platform::SetWindowText(Handle(kInputBox), text);
  Press(kEncryptButton);
  std::string ciphertext = Text(kResultBox);
  platform::SetWindowText(Handle(kInputBox), ciphertext);
  Press(kDecryptButton);
  EXPECT_NE(Text(kResultBox), "padded") << "decryption uses the password as typed";
  // With the password given as trimming left it, decryption recovers the trimmed text.
  platform::SetWindowText(Handle(kPasswordBox), "pw");
  Press(kDecryptButton);
  EXPECT_EQ(Text(kResultBox), "padded");
}

TEST_F(ToolWindowTest, ACiphertextOfOneModeDoesNotDecryptInTheOther) {
  ChooseAlgorithm(1);
  Type(kPasswordBox, "pw");
  Type(kInputBox, "secret message");
  Press(kEncryptButton);
  platform::SetWindowText(Handle(kInputBox), Text(kResultBox));
  // The ciphertext was made in normal mode, and is decrypted here in strengthened mode.
  Press(kStrengthenButton);
  Press(kDecryptButton);
  EXPECT_NE(Text(kResultBox), "secret message");
}

TEST_F(ToolWindowTest, PasteOfAnEmptyClipboardEmptiesBothBoxesAndCopyOfNothingStillCopies) {
  ChooseAlgorithm(2);
  Type(kPasswordBox, "pw");
  Type(kInputBox, "abc");
  Press(kEncryptButton);
  ASSERT_NE(Text(kResultBox), "");
  Press(kPasteButton);
  EXPECT_EQ(Text(kInputBox), "");
  EXPECT_EQ(Text(kResultBox), "");

  // The clipboard holds a stale text. Copying the empty result box must replace it with the empty
  // text, and still show the copied message.
  automation_.SetClipboardText("old");
  Press(kCopyButton);
  EXPECT_EQ(automation_.ClipboardText(), "");
  EXPECT_EQ(automation_.LastMessageBox()->text, Gbk("加密内容已复制到粘贴板！"));
}

TEST_F(ToolWindowTest, WithoutAPasswordTheUserIsAskedForOneAndNothingChanges) {
  ChooseAlgorithm(kRijndael);
  Type(kInputBox, "text");
  platform::SetWindowText(Handle(kResultBox), "earlier result");
  for (bool strengthened : {false, true}) {
    if (strengthened) {
      Press(kStrengthenButton);
      Type(kPasswordBox, "   ");  // trimmed away by strengthened encryption
    }
    for (std::int32_t button : {kEncryptButton, kDecryptButton}) {
      if (strengthened && button == kDecryptButton) continue;  // decryption does not trim
      automation_.ClearMessageBoxes();
      Press(button);
      ASSERT_EQ(automation_.MessageBoxes().size(), 1u);
      EXPECT_EQ(automation_.LastMessageBox()->text, Gbk("请输入密码。"));
      EXPECT_EQ(automation_.LastMessageBox()->caption, Gbk("提示信息"));
      EXPECT_EQ(automation_.LastMessageBox()->flags & 0xFF, 64u);
      // A refusal leaves both boxes as they were.
      EXPECT_EQ(Text(kResultBox), "earlier result");
      EXPECT_EQ(Text(kInputBox), "text");
    }
  }
  // An empty input needs no password: the result is the empty text.
  platform::SetWindowText(Handle(kInputBox), "");
  automation_.ClearMessageBoxes();
  // Encrypting an empty input shows no box, even though the password is still missing or blank.
  Press(kEncryptButton);
  EXPECT_TRUE(automation_.MessageBoxes().empty());
  EXPECT_EQ(Text(kResultBox), "");
}

TEST_F(ToolWindowTest, TheResultBoxCannotBeTypedIntoButItsTextCanBeCopied) {
  platform::SetWindowText(Handle(kResultBox), "shown");
  // Typing into the read-only result box changes nothing. Ctrl+A then Ctrl+C still copies its
  // whole text.
  Type(kResultBox, "x");
  EXPECT_EQ(Text(kResultBox), "shown");
  automation_.PressKey(Handle(kResultBox), 'A', platform::headless::kModControl);
  automation_.PressKey(Handle(kResultBox), 'C', platform::headless::kModControl);
  Pump();
  EXPECT_EQ(automation_.ClipboardText(), "shown");
}

TEST_F(ToolWindowTest, ExitEndsTheProgramWithCodeZero) {
  Type(kInputBox, "unsaved");
  // Unsaved input brings no question: Exit ends the program at once with code 0.
  EXPECT_EQ(ExitCodeOf([this] { Press(kExitButton); }), 0);
}

TEST_F(ToolWindowTest, EscapeClosesTheWindowWhicheverBoxHasTheFocus) {
  Type(kPasswordBox, "pw");
  automation_.PressKey(Handle(kPasswordBox), platform::kVkEscape);
  runtime::RunMessageLoop();  // ends once the window is gone
  EXPECT_FALSE(state_.form_set->AnyWindowOpen());
}

}  // namespace
}  // namespace quillan::app
