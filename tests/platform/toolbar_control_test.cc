// The toolbar control: its buttons, string list and states, the layout that gives every button its
// rectangle, auto-size along the parent's edges, clicks from the desktop and from the mouse as the
// notification window sees them (WM_COMMAND, kTbnDropDown), and the tool-tip request.
#include "platform/controls/toolbar_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/control_fixture.h"
#include "platform/image/image_list_stream.h"

namespace quillan::platform {
namespace {

using testing::ControlTest;
using testing::Notices;

// Window class registered in SetUp for the zero-size child that stands in for the notification
// window; MakeToolbar and the redirect test create windows of it.
constexpr char kNotificationClass[] = "QuillanTestToolbarNotification";

// What reached the test's notification window.
struct Received {
  // The raw message, so TakeCommands can demand kWmCommand and expect_drop_down can demand
  // kWmNotify.
  std::uint32_t message = 0;
  // Kept whole: for WM_COMMAND its low word is the command id that TakeCommands reads, and for
  // kTbnDropDown it holds the control id that expect_drop_down checks.
  WParam wparam = 0;
  Hwnd from = kNullHwnd;  // WM_COMMAND's control, or the notification header's sender
  std::int32_t code = 0;  // WM_COMMAND's notification code, or the header's
  std::uintptr_t id = 0;  // the header's id
  std::int32_t item = 0;  // kTbnDropDown's command id
  Rect rect;              // kTbnDropDown's button rectangle
};

// How the notification window answers.
struct Answers {
  // How a kTtnGetDispInfo request is answered: copied into the record's buffer, pointed at through
  // its text field, or given a null text.
  enum class Tip { kInBuffer, kByAddress, kNone } tip_mode = Tip::kInBuffer;
  std::string tip;
  // Returned to the toolbar as the result of its kTbnDropDown send; kTbDropDownTreatPressed makes
  // the toolbar follow the notice with a WM_COMMAND, as the drop-down test checks.
  LResult drop_down = kTbDropDownDefault;
};

// NotificationProc is a plain function and cannot reach the fixture, so the record and the answers
// live in these function-local statics, which SetUp resets before every test.
std::vector<Received>& Seen() {
  static auto* const seen = new std::vector<Received>;
  return *seen;
}
Answers& Answer() {
  static auto* const answers = new Answers;
  return *answers;
}

// Records WM_COMMAND, and WM_NOTIFY only for kTbnDropDown and kTtnGetDispInfo; every other
// message, including other notify codes, goes unrecorded to DefWindowProc.
LResult NotificationProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  Received received;
  received.message = message;
  received.wparam = wparam;
  if (message == kWmCommand) {
    // WM_COMMAND carries the sending control's handle in lparam and the notification code in the
    // high word of wparam.
    received.from = HwndFromParam(static_cast<std::uintptr_t>(lparam));
    received.code = HiWord(wparam);
    Seen().push_back(received);
    return 0;
  }
  if (message == kWmNotify) {
    // Every WM_NOTIFY record begins with a NotifyHeader, so the same address is read again as
    // NmToolbar or ToolTipDispInfo once the code says which record it is.
    auto* header = reinterpret_cast<NotifyHeader*>(lparam);
    received.from = header->from;
    received.code = header->code;
    received.id = header->id;
    if (header->code == kTbnDropDown) {
      const auto* record = reinterpret_cast<const NmToolbar*>(lparam);
      received.item = record->item;
      received.rect = record->button_rect;
      Seen().push_back(received);
      // This value becomes the result of the toolbar's own SendMessage, which decides whether it
      // also clicks the button.
      return Answer().drop_down;
    }
    if (header->code == kTtnGetDispInfo) {
      // Recorded before the answer is written, so the request shows even when the answer gives no
      // text.
      Seen().push_back(received);
      auto* info = reinterpret_cast<ToolTipDispInfo*>(lparam);
      const std::string& tip = Answer().tip;
      switch (Answer().tip_mode) {
        case Answers::Tip::kInBuffer:
          // As much as fits, without a terminator when it fills the buffer.
          std::memcpy(info->buffer, tip.data(), std::min(tip.size(), sizeof(info->buffer)));
          // For a tip at least as long as the buffer no terminator is written, so the toolbar must
          // bound what it reads; the long-tip case expects 79 characters back.
          if (tip.size() < sizeof(info->buffer)) info->buffer[tip.size()] = '\0';
          break;
        case Answers::Tip::kByAddress:
          // A pointer into Answer().tip, valid only until the tip is reassigned; each case sets
          // the tip before it asks.
          info->text = tip.c_str();
          break;
        case Answers::Tip::kNone:
          // The buffer is left untouched here, so the toolbar must not read it; the test expects
          // an empty tip.
          info->text = nullptr;
          break;
      }
      return 0;
    }
  }
  // Unrecorded messages still get default handling, such as window creation.
  return DefWindowProc(hwnd, message, wparam, lparam);
}

// Defaults give an enabled plain button on image 0 with string -1, which has no text. A small
// string value indexes the string list, and a larger one is the address of a text that the toolbar
// copies (see button 104).
TbButton MakeButton(std::int32_t command, std::uint8_t style = kTbStyleButton,
                    std::intptr_t string = -1, std::uint8_t state = kTbStateEnabled,
                    std::int32_t image = 0) {
  TbButton button;
  button.image = image;
  button.command = command;
  button.state = state;
  button.style = style;
  button.string = string;
  return button;
}

// Texts as kTbAddString takes them: each ended by a zero byte, then one more.
std::string StringList(std::initializer_list<std::string> texts) {
  // Appending '\0' to a std::string adds a real zero byte, so {"Go", kBaoCun} gives "Go\0", four
  // GBK bytes and "\0", and the final zero makes nine bytes.
  std::string list;
  for (const std::string& text : texts) list += text + '\0';
  return list + '\0';
}

// Only wraps the bytes in a std::string, so the two-byte GBK text can be compared like any other
// string.
std::string Gbk(const char* bytes) { return bytes; }
const std::string kBaoCun = Gbk("\xB1\xA3\xB4\xE6");  // 保存, two double-byte characters

// Builds count solid images of side by side pixels, writes them as an image-list stream and reads
// that back into a handle the caller must destroy, as the read-back test does at its end.
HImageList ImageListOf(int side, int count) {
  ImageListData data;
  data.cx = side;
  data.cy = side;
  for (int i = 0; i < count; ++i) data.images.push_back(*Image::Create(side, side, 0xFF102030));
  std::vector<std::uint8_t> stream = *WriteImageListStream(data);
  return ImageListRead(stream, nullptr);
}

class ToolbarControlTest : public ControlTest {
 protected:
  // Registers the notification class and resets the record and the answers for each test, so
  // nothing from an earlier test is seen or answered.
  void SetUp() override {
    ControlTest::SetUp();
    WindowClass notification;
    notification.class_name = kNotificationClass;
    notification.window_proc = NotificationProc;
    RegisterClass(notification);
    Seen().clear();
    Answer() = Answers();
  }

  // A toolbar at (10, 10), 120 by `height`, whose notices go to a window of the test.
  Hwnd MakeToolbar(std::uint32_t style, std::initializer_list<TbButton> buttons = {},
                   int height = 24) {
    Hwnd toolbar = Create(kToolbarClass, style, "", height);
    // A zero-size child of the fixture's parent; kTbSetParent then sends the toolbar's notices to
    // it instead of the parent, so they land in Seen() rather than in Notices().
    Hwnd notification =
        CreateWindowEx(0, kNotificationClass, "", kWsChild, 0, 0, 0, 0, parent(), 0);
    SendMessage(toolbar, kTbSetParent, HwndToWParam(notification), 0);
    // Buttons are added after the redirect, so any notice the adding causes already reaches
    // Seen().
    Add(toolbar, buttons);
    return toolbar;
  }

  // Taking a vector by value turns an initializer list into a contiguous array that lives through
  // the send. The result is 1 when the buttons are taken and 0 when refused, as with a wrong
  // record size.
  static LResult Add(Hwnd toolbar, std::vector<TbButton> buttons) {
    return SendMessage(toolbar, kTbAddButtons, buttons.size(),
                       reinterpret_cast<LParam>(buttons.data()));
  }

  // The toolbar answers 0 for an index past the last button and for a hidden button, and both give
  // nullopt.
  static std::optional<Rect> ItemRect(Hwnd toolbar, int index) {
    Rect rect;
    if (SendMessage(toolbar, kTbGetItemRect, static_cast<WParam>(index),
                    reinterpret_cast<LParam>(&rect)) == 0) {
      return std::nullopt;
    }
    return rect;
  }

  // The window rectangle comes in screen coordinates; only its corner is moved into the parent's
  // client space and the size is kept, giving the rectangle the layout and auto-size tests
  // compare.
  static Rect Placed(Hwnd hwnd) {
    Rect rect;
    GetWindowRect(hwnd, &rect);
    Point origin{rect.left, rect.top};
    ScreenToClient(GetParent(hwnd), &origin);
    return Rect{origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
  }

  // Sizes first: a null buffer returns the length, or a negative value for an unknown command,
  // which returns "(unknown)" so it differs from an empty text. The second call writes the text
  // and its terminator, which pop_back removes.
  static std::string ButtonText(Hwnd toolbar, WParam command) {
    LResult length = SendMessage(toolbar, kTbGetButtonText, command, 0);
    if (length < 0) return "(unknown)";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(toolbar, kTbGetButtonText, command, reinterpret_cast<LParam>(text.data()));
    text.pop_back();
    return text;
  }

  void Desktop(Hwnd toolbar, WParam command, LParam arrow = 0) {
    // lparam 1 asks for the drop-down arrow of the button. Pump delivers the posted input and the
    // notices it causes before the caller checks them.
    PostInput(toolbar, kWmDesktopButton, command, arrow);
    Pump();
  }
  void ClickAt(Hwnd toolbar, Point point) {
    // The point is in the toolbar's client coordinates, as ItemRect gives them.
    automation().Click(toolbar, point.x, point.y);
    Pump();
  }
  static Point Centre(const Rect& rect) {
    // Integer halves: Rect{0, 2, 31, 38} gives (15, 20).
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  // The commands that reached the notification window as WM_COMMAND from `toolbar`; the record is
  // emptied.
  static std::vector<WParam> TakeCommands(Hwnd toolbar) {
    std::vector<WParam> commands;
    for (const Received& received : Seen()) {
      EXPECT_EQ(received.message, kWmCommand);
      EXPECT_EQ(received.from, toolbar);
      EXPECT_EQ(received.code, 0);
      commands.push_back(LoWord(received.wparam));
    }
    Seen().clear();
    return commands;
  }
};

using Commands = std::vector<WParam>;

TEST_F(ToolbarControlTest, ButtonsKeepWhatTheyWereGivenAndTakeTextsFromTheStringList) {
  Hwnd toolbar = MakeToolbar(0);
  std::string first = StringList({"Open", kBaoCun});
  // The first list holds texts 0 and 1, and the result is the index of its first text.
  EXPECT_EQ(SendMessage(toolbar, kTbAddString, 0, reinterpret_cast<LParam>(first.data())), 0);
  std::string second = StringList({"Quit"});
  // Indices go on from the earlier list, so "Quit" is text 2.
  EXPECT_EQ(SendMessage(toolbar, kTbAddString, 0, reinterpret_cast<LParam>(second.data())), 2);
  EXPECT_EQ(SendMessage(toolbar, kTbAddString, 1, reinterpret_cast<LParam>(second.data())), -1)
      << "no module strings";
  // A null list is refused with -1.
  EXPECT_EQ(SendMessage(toolbar, kTbAddString, 0, 0), -1);

  std::string own = "By address";
  ClearShown();
  // Button 101 takes text 0 and image 7, 103 takes text 1, 104 has its text by address, and 105
  // names text 9, past the three texts in the list; the add still returns 1.
  EXPECT_EQ(
      Add(toolbar, {MakeButton(101, kTbStyleButton, 0, kTbStateEnabled, 7),
                    MakeButton(102, kTbStyleSep), MakeButton(103, kTbStyleCheck, 1),
                    MakeButton(104, kTbStyleButton, reinterpret_cast<std::intptr_t>(own.c_str())),
                    MakeButton(105, kTbStyleButton, 9)}),
      1);
  EXPECT_TRUE(WasShown(toolbar, WindowChange::kButtons));
  // Changed after the add, so that reading the button back shows whether the toolbar kept its own
  // copy.
  own = "changed afterwards";

  EXPECT_EQ(SendMessage(toolbar, kTbButtonCount, 0, 0), 5);
  EXPECT_EQ(SendMessage(toolbar, kTbCommandToIndex, 103, 0), 2);
  EXPECT_EQ(SendMessage(toolbar, kTbCommandToIndex, 999, 0), -1);
  TbButton button;
  ASSERT_EQ(SendMessage(toolbar, kTbGetButton, 0, reinterpret_cast<LParam>(&button)), 1);
  EXPECT_EQ(button.image, 7);
  EXPECT_EQ(button.command, 101);
  EXPECT_EQ(button.state, kTbStateEnabled);
  EXPECT_EQ(button.style, kTbStyleButton);
  EXPECT_EQ(button.string, 0);
  ASSERT_EQ(SendMessage(toolbar, kTbGetButton, 3, reinterpret_cast<LParam>(&button)), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(button.string), "By address") << "its own copy";
  // Index 5 is one past the five buttons, and WParam(-1) is refused the same way.
  EXPECT_EQ(SendMessage(toolbar, kTbGetButton, 5, reinterpret_cast<LParam>(&button)), 0);
  EXPECT_EQ(SendMessage(toolbar, kTbGetButton, WParam(-1), reinterpret_cast<LParam>(&button)), 0);

  EXPECT_EQ(SendMessage(toolbar, kTbGetButtonText, 101, 0), 4) << "null buffer: the length";
  EXPECT_EQ(ButtonText(toolbar, 101), "Open");
  EXPECT_EQ(ButtonText(toolbar, 103), kBaoCun);
  EXPECT_EQ(ButtonText(toolbar, 104), "By address");
  // The separator's string -1 gives an empty text, not the unknown-command answer.
  EXPECT_EQ(ButtonText(toolbar, 102), "");
  EXPECT_EQ(ButtonText(toolbar, 105), "") << "an index past the string list";
  EXPECT_EQ(ButtonText(toolbar, 999), "(unknown)");

  // kTbDeleteButton takes an index, so 0 removes command 101 and the later buttons move down one
  // place, which puts 103 at index 1.
  EXPECT_EQ(SendMessage(toolbar, kTbDeleteButton, 0, 0), 1);
  EXPECT_EQ(SendMessage(toolbar, kTbButtonCount, 0, 0), 4);
  EXPECT_EQ(SendMessage(toolbar, kTbCommandToIndex, 101, 0), -1);
  EXPECT_EQ(SendMessage(toolbar, kTbCommandToIndex, 103, 0), 1);
  // Index 4 is past the four buttons that remain.
  EXPECT_EQ(SendMessage(toolbar, kTbDeleteButton, 4, 0), 0);

  // A record size other than the toolbar's makes the next kTbAddButtons refuse the whole array.
  SendMessage(toolbar, kTbButtonStructSize, 8, 0);
  EXPECT_EQ(Add(toolbar, {MakeButton(106)}), 0) << "a button record of another size";
  EXPECT_EQ(SendMessage(toolbar, kTbButtonCount, 0, 0), 4);
}

TEST_F(ToolbarControlTest, StateMessagesSetAndClearTheirBit) {
  Hwnd toolbar = MakeToolbar(0, {MakeButton(1)});
  struct Case {
    const char* name;
    std::uint32_t message;
    LParam set;  // lparam that changes the state away from plain "enabled"
    // The full state byte expected after sending `set`.
    std::uint8_t changed;
  };
  // For "enable" the changing lparam is 0, which disables the button and leaves state 0; each
  // other message sets its bit next to kTbStateEnabled when lparam is 1.
  const Case cases[] = {
      {"enable", kTbEnableButton, 0, 0},
      {"check", kTbCheckButton, 1, kTbStateEnabled | kTbStateChecked},
      {"press", kTbPressButton, 1, kTbStateEnabled | kTbStatePressed},
      {"hide", kTbHideButton, 1, kTbStateEnabled | kTbStateHidden},
      {"indeterminate", kTbIndeterminate, 1, kTbStateEnabled | kTbStateIndeterminate},
  };
  for (const Case& c : cases) {
    ClearShown();
    EXPECT_EQ(SendMessage(toolbar, c.message, 1, c.set), 1) << c.name;
    EXPECT_EQ(SendMessage(toolbar, kTbGetState, 1, 0), c.changed) << c.name;
    EXPECT_TRUE(WasShown(toolbar, WindowChange::kButtons)) << c.name;
    // The opposite lparam must return the button to plain kTbStateEnabled.
    EXPECT_EQ(SendMessage(toolbar, c.message, 1, c.set == 0 ? 1 : 0), 1) << c.name;
    EXPECT_EQ(SendMessage(toolbar, kTbGetState, 1, 0), kTbStateEnabled) << c.name;
    EXPECT_EQ(SendMessage(toolbar, c.message, 2, c.set), 0) << c.name << ": unknown button";
  }
  ClearShown();
  // Releasing a button that is not pressed changes nothing, so no repaint of the buttons is shown.
  EXPECT_EQ(SendMessage(toolbar, kTbPressButton, 1, 0), 1);
  EXPECT_FALSE(WasShown(toolbar, WindowChange::kButtons)) << "nothing changed";

  // kTbSetState replaces the whole byte, so kTbStateEnabled is dropped here.
  EXPECT_EQ(SendMessage(toolbar, kTbSetState, 1, kTbStateHidden | kTbStatePressed), 1);
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 1, 0), kTbStateHidden | kTbStatePressed);
  EXPECT_EQ(SendMessage(toolbar, kTbSetState, 2, 0), 0);
  // An unknown command reads back as -1.
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 2, 0), -1);
}

TEST_F(ToolbarControlTest, CheckingAGroupButtonUnchecksTheRestOfItsGroup) {
  constexpr std::uint8_t kGroup = kTbStyleCheck | kTbStyleGroup;
  Hwnd toolbar = MakeToolbar(0, {MakeButton(1, kGroup), MakeButton(2, kGroup),
                                 MakeButton(3, kTbStyleSep), MakeButton(4, kGroup)});
  // Checks 1, then 4, then 2: buttons 1 and 2 share a group, so checking 2 unchecks 1, while 4
  // sits behind the separator in a group of its own.
  SendMessage(toolbar, kTbCheckButton, 1, 1);
  SendMessage(toolbar, kTbCheckButton, 4, 1);
  SendMessage(toolbar, kTbCheckButton, 2, 1);
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 1, 0), kTbStateEnabled);
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 2, 0), kTbStateEnabled | kTbStateChecked);
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 4, 0), kTbStateEnabled | kTbStateChecked)
      << "another group behind the separator";

  // A click checks group button 1 and unchecks 2.
  Desktop(toolbar, 1);
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 1, 0), kTbStateEnabled | kTbStateChecked);
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 2, 0), kTbStateEnabled);
  // Unlike a plain check button, which the desktop test shows toggling, a group button clicked
  // again stays checked, yet it still sends its command.
  Desktop(toolbar, 1);
  EXPECT_EQ(SendMessage(toolbar, kTbGetState, 1, 0), kTbStateEnabled | kTbStateChecked)
      << "a clicked group button stays checked";
  EXPECT_EQ(TakeCommands(toolbar), (Commands{1, 1}));
}

// Buttons "Go" (two ASCII bytes, 12 pixels), a separator, one without text and a drop-down button
// "保存" (two double-byte characters, 24 pixels): every button is as wide as the widest text plus 7,
// and 16 + 2 + 12 + 6 high below the 2-pixel divider.
TEST_F(ToolbarControlTest, LayoutGivesEveryButtonItsRectangle) {
  struct Case {
    const char* name;
    std::uint32_t style;
    std::function<void(Hwnd)> set_up;
    // One entry per button index; nullopt marks a button that gets no rectangle.
    std::vector<std::optional<Rect>> rects;
  };
  // Traced: the widest text is 24, so 24 + 7 = 31 wide, and 36 high from 2 to 38. The separator is
  // 8 wide (31 to 39). Drop-down arrows widen the drop-down button to 45 (70 to 115). No divider
  // starts the rows at 0. List style gives 51 wide by 22 high. A 24-pixel image gives 24 + 2 + 12
  // + 6 = 44 high, and 24 + 7 still makes 31 wide. The huge indent holds every button at x = 1 <<
  // 24 with no width.
  const Case cases[] = {
      {"texts below the images",
       0,
       nullptr,
       {Rect{0, 2, 31, 38}, Rect{31, 2, 39, 38}, Rect{39, 2, 70, 38}, Rect{70, 2, 101, 38}}},
      {"drop-down arrows",
       0,
       [](Hwnd toolbar) { SendMessage(toolbar, kTbSetExtendedStyle, 0, kTbStyleExDrawDdArrows); },
       {Rect{0, 2, 31, 38}, Rect{31, 2, 39, 38}, Rect{39, 2, 70, 38}, Rect{70, 2, 115, 38}}},
      {"no divider",
       kCcsNoDivider,
       nullptr,
       {Rect{0, 0, 31, 36}, Rect{31, 0, 39, 36}, Rect{39, 0, 70, 36}, Rect{70, 0, 101, 36}}},
      {"texts beside the images",
       kTbStyleList,
       nullptr,
       {Rect{0, 2, 51, 24}, Rect{51, 2, 59, 24}, Rect{59, 2, 110, 24}, Rect{110, 2, 161, 24}}},
      {"indent",
       0,
       [](Hwnd toolbar) { SendMessage(toolbar, kTbSetIndent, 5, 0); },
       {Rect{5, 2, 36, 38}, Rect{36, 2, 44, 38}, Rect{44, 2, 75, 38}, Rect{75, 2, 106, 38}}},
      {"an indent past any screen is held there, without overflow",
       0,
       [](Hwnd toolbar) { SendMessage(toolbar, kTbSetIndent, 0x7FFFFFFF, 0); },
       {Rect{1 << 24, 2, 1 << 24, 38}, Rect{1 << 24, 2, 1 << 24, 38},
        Rect{1 << 24, 2, 1 << 24, 38}, Rect{1 << 24, 2, 1 << 24, 38}}},
      {"a hidden button takes no room",
       0,
       [](Hwnd toolbar) { SendMessage(toolbar, kTbHideButton, 3, 1); },
       {Rect{0, 2, 31, 38}, Rect{31, 2, 39, 38}, std::nullopt, Rect{39, 2, 70, 38}}},
      {"the normal image list's image size",
       0,
       [](Hwnd toolbar) {
         SendMessage(toolbar, kTbSetImageList, 0, static_cast<LParam>(ImageListOf(24, 2)));
       },
       {Rect{0, 2, 31, 46}, Rect{31, 2, 39, 46}, Rect{39, 2, 70, 46}, Rect{70, 2, 101, 46}}},
  };
  for (const Case& c : cases) {
    // A new toolbar per case, widened to 300 so every button fits on one row.
    Hwnd toolbar = MakeToolbar(c.style);
    MoveWindow(toolbar, 0, 0, 300, 40);
    std::string texts = StringList({"Go", kBaoCun});
    SendMessage(toolbar, kTbAddString, 0, reinterpret_cast<LParam>(texts.data()));
    Add(toolbar, {MakeButton(1, kTbStyleButton, 0), MakeButton(2, kTbStyleSep), MakeButton(3),
                  MakeButton(4, kTbStyleDropDown, 1)});
    if (c.set_up) c.set_up(toolbar);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemRect(toolbar, i), c.rects[i]) << c.name << " " << i;
    Rect by_command;
    // kTbGetRect takes a command, so command 4 must give the same rectangle as index 3.
    EXPECT_EQ(SendMessage(toolbar, kTbGetRect, 4, reinterpret_cast<LParam>(&by_command)), 1);
    EXPECT_EQ(by_command, *c.rects[3]) << c.name;
  }

  Hwnd plain = MakeToolbar(kCcsNoDivider, {MakeButton(1), MakeButton(2)});
  // Without texts a button is 16 + 7 = 23 wide and 16 + 6 = 22 high, so index 1 starts at 23.
  EXPECT_EQ(ItemRect(plain, 1), (Rect{23, 0, 46, 22})) << "without texts: 16 + 7 by 16 + 6";
  // Index 2 is past the two buttons.
  EXPECT_EQ(ItemRect(plain, 2), std::nullopt);
}

TEST_F(ToolbarControlTest, WrappableButtonsStartNewRowsAndAutoSizeCountsThem) {
  Hwnd toolbar = MakeToolbar(kTbStyleWrapable | kCcsTop | kCcsNoParentAlign,
                             {MakeButton(1), MakeButton(2), MakeButton(3), MakeButton(4)});
  MoveWindow(toolbar, 10, 10, 70, 30);
  // Buttons 23 wide sit at 0, 23 and 46, so the third ends at 69 and fits within 70.
  EXPECT_EQ(ItemRect(toolbar, 2), (Rect{46, 2, 69, 24}));
  EXPECT_EQ(ItemRect(toolbar, 3), (Rect{0, 24, 23, 46})) << "69 + 23 is wider than 70";
  // With kCcsNoParentAlign, auto-size sets only the height: two rows of 22 below the 2-pixel
  // divider make 46, so 10 + 46 = 56.
  SendMessage(toolbar, kTbAutoSize, 0, 0);
  EXPECT_EQ(Placed(toolbar), (Rect{10, 10, 80, 56})) << "the height of two rows, the width kept";

  SendMessage(toolbar, kTbSetStyle, 0, kCcsTop | kCcsNoParentAlign);
  // Clearing the wrappable style lays the fourth button out at 69 to 92, past the width of 70.
  EXPECT_EQ(ItemRect(toolbar, 3), (Rect{69, 2, 92, 24})) << "not wrappable: one row";
}

TEST_F(ToolbarControlTest, AutoSizeSpansTheParentAlongItsEdge) {
  Rect client;
  GetClientRect(parent(), &client);
  const int width = client.Width();
  const int bottom = client.Height();
  struct Case {
    const char* name;
    std::uint32_t style;
    Rect placed;
  };
  // 24 is the 22-pixel button row plus the 2-pixel divider, and 22 without the divider.
  // kCcsNoMoveY keeps y at 10 but takes the parent's width. kCcsNoParentAlign keeps the corner and
  // the width of 120. kCcsNoResize keeps the whole 120 by 40 rectangle that MakeToolbar made.
  const Case cases[] = {
      {"top", kCcsTop, {0, 0, width, 24}},
      {"no alignment bits: top", 0, {0, 0, width, 24}},
      {"bottom", kCcsBottom, {0, bottom - 24, width, bottom}},
      {"bottom without divider", kCcsBottom | kCcsNoDivider, {0, bottom - 22, width, bottom}},
      {"no vertical move", kCcsNoMoveY, {0, 10, width, 34}},
      {"no parent alignment: the height only", kCcsBottom | kCcsNoParentAlign, {10, 10, 130, 34}},
      {"no resize: nothing", kCcsBottom | kCcsNoResize, {10, 10, 130, 50}},
  };
  for (const Case& c : cases) {
    Hwnd toolbar = MakeToolbar(c.style, {MakeButton(1), MakeButton(2)}, 40);
    ClearShown();
    SendMessage(toolbar, kTbAutoSize, 0, 0);
    EXPECT_EQ(Placed(toolbar), c.placed) << c.name;
    // The geometry change is shown only when the placement moved, and only the no-resize case
    // keeps the starting rectangle.
    EXPECT_EQ(WasShown(toolbar, WindowChange::kGeometry), c.placed != (Rect{10, 10, 130, 50}))
        << c.name;
    // Each case's toolbar is removed before the next one is made.
    DestroyWindow(toolbar);
  }

  Hwnd toolbar = MakeToolbar(kCcsBottom, {MakeButton(1)});
  // The parent is resized after the toolbar is made, so this checks that auto-size reads the
  // parent's current client size.
  MoveWindow(parent(), 0, 0, 500, 200);
  GetClientRect(parent(), &client);
  SendMessage(toolbar, kTbAutoSize, 0, 0);
  EXPECT_EQ(Placed(toolbar), (Rect{0, client.bottom - 24, client.right, client.bottom}))
      << "it follows the parent's new size";
}

TEST_F(ToolbarControlTest, DesktopClicksReachTheNotificationWindowForClickableButtons) {
  constexpr std::uint8_t kEnabled = kTbStateEnabled;
  Hwnd toolbar = MakeToolbar(
      0, {MakeButton(1), MakeButton(2, kTbStyleCheck), MakeButton(3, kTbStyleButton, -1, 0),
          MakeButton(4, kTbStyleButton, -1, kEnabled | kTbStateHidden), MakeButton(5, kTbStyleSep),
          MakeButton(6, kTbStyleButton, -1, kEnabled | kTbStatePressed)});
  struct Case {
    const char* name;
    WParam command;
    Commands commands;
    std::uint8_t state_after;
  };
  // Each case keeps the state left by the one before, so the second click on 2 unchecks it. A
  // button pressed by the program stays pressed yet still clicks. An unknown command's -1 state
  // reads as 0xFF once cast to std::uint8_t.
  const Case cases[] = {
      {"plain button: its state stays", 1, {1}, kEnabled},
      {"check button: checked", 2, {2}, kEnabled | kTbStateChecked},
      {"check button again: unchecked", 2, {2}, kEnabled},
      {"disabled", 3, {}, 0},
      {"hidden", 4, {}, kEnabled | kTbStateHidden},
      {"separator", 5, {}, kEnabled},
      {"pressed by the program: stays pressed", 6, {6}, kEnabled | kTbStatePressed},
      {"unknown command", 99, {}, static_cast<std::uint8_t>(-1)},
  };
  for (const Case& c : cases) {
    Desktop(toolbar, c.command);
    EXPECT_EQ(TakeCommands(toolbar), c.commands) << c.name;
    EXPECT_EQ(static_cast<std::uint8_t>(SendMessage(toolbar, kTbGetState, c.command, 0)),
              c.state_after)
        << c.name;
  }

  // Both the desktop's click and the mouse's click on an enabled button must be ignored while the
  // window is disabled.
  EnableWindow(toolbar, false);
  Desktop(toolbar, 1);
  ClickAt(toolbar, Centre(*ItemRect(toolbar, 0)));
  EXPECT_EQ(TakeCommands(toolbar), Commands{}) << "a disabled toolbar takes no clicks";
}

TEST_F(ToolbarControlTest, TheKeyboardMovesBetweenClickableButtonsAndClicksThemAsTheMouse) {
  constexpr std::uint8_t kEnabled = kTbStateEnabled;
  // Index: 0 separator, 1 plain, 2 disabled, 3 check, 4 hidden, 5 pressed by the program,
  // 6 separator.
  Hwnd toolbar = MakeToolbar(
      kWsTabStop,
      {MakeButton(1, kTbStyleSep), MakeButton(2), MakeButton(3, kTbStyleButton, -1, 0),
       MakeButton(4, kTbStyleCheck), MakeButton(5, kTbStyleButton, -1, kEnabled | kTbStateHidden),
       MakeButton(6, kTbStyleButton, -1, kEnabled | kTbStatePressed), MakeButton(7, kTbStyleSep)});
  EXPECT_EQ(SendMessage(toolbar, kTbGetHotItem, 0, 0), -1) << "no keyboard button before the focus";
  ClearShown();
  SetFocus(toolbar);
  // Hot items are indices, not commands: index 1 is command 2, the first button that is neither a
  // separator, disabled nor hidden.
  EXPECT_EQ(SendMessage(toolbar, kTbGetHotItem, 0, 0), 1) << "the first clickable button";
  EXPECT_TRUE(WasShown(toolbar, WindowChange::kButtons));

  struct Case {
    const char* name;
    std::uint32_t key;
    LResult hot_after;
    Commands commands;
    std::uint8_t state_of_4;
  };
  // Cases run in order from the hot item the last one left. state_of_4 is command 4, the check
  // button at index 3. Right and Down skip index 2 (disabled) and index 4 (hidden), and the
  // separator at index 6 stops the move at 5.
  const Case cases[] = {
      {"Left at the first: stays", kVkLeft, 1, {}, kEnabled},
      {"Right skips the disabled button", kVkRight, 3, {}, kEnabled},
      {"Space clicks the check button", kVkSpace, 3, {4}, kEnabled | kTbStateChecked},
      {"Enter clicks it again", kVkReturn, 3, {4}, kEnabled},
      {"Down skips the hidden button", kVkDown, 5, {}, kEnabled},
      {"Right at the last: stays", kVkRight, 5, {}, kEnabled},
      {"Enter on the pressed button", kVkReturn, 5, {6}, kEnabled},
      {"Home", kVkHome, 1, {}, kEnabled},
      {"End", kVkEnd, 5, {}, kEnabled},
      {"Up", kVkUp, 3, {}, kEnabled},
  };
  for (const Case& c : cases) {
    Press(toolbar, c.key);
    EXPECT_EQ(SendMessage(toolbar, kTbGetHotItem, 0, 0), c.hot_after) << c.name;
    EXPECT_EQ(TakeCommands(toolbar), c.commands) << c.name;
    EXPECT_EQ(static_cast<std::uint8_t>(SendMessage(toolbar, kTbGetState, 4, 0)), c.state_of_4)
        << c.name;
  }
  // A keyboard click on command 6 leaves its pressed state as the program set it.
  EXPECT_EQ(static_cast<std::uint8_t>(SendMessage(toolbar, kTbGetState, 6, 0)),
            kEnabled | kTbStatePressed)
      << "the pressed look stays the program's";

  // The focus comes back to the button it left; one that can no longer be clicked gives way
  // to the first clickable one.
  SetFocus(parent());
  // The focus returns to index 3, the button it left.
  SetFocus(toolbar);
  EXPECT_EQ(SendMessage(toolbar, kTbGetHotItem, 0, 0), 3);
  // Disabling command 4, at index 3, drops the hot item at once, without waiting for the focus.
  SendMessage(toolbar, kTbEnableButton, 4, 0);
  EXPECT_EQ(SendMessage(toolbar, kTbGetHotItem, 0, 0), -1);
  Press(toolbar, kVkSpace);
  EXPECT_EQ(TakeCommands(toolbar), Commands{}) << "no button, no click";
  SetFocus(parent());
  SetFocus(toolbar);
  EXPECT_EQ(SendMessage(toolbar, kTbGetHotItem, 0, 0), 1);

  // The program names the keyboard's button; only a clickable one is taken.
  EXPECT_EQ(SendMessage(toolbar, kTbSetHotItem, 5, 0), 1);
  // Index 2 is disabled, so 5 stays hot and is returned.
  EXPECT_EQ(SendMessage(toolbar, kTbSetHotItem, 2, 0), 5) << "disabled: refused";
  EXPECT_EQ(SendMessage(toolbar, kTbGetHotItem, 0, 0), 5);
  EXPECT_EQ(SendMessage(toolbar, kTbSetHotItem, 99, 0), 5) << "no such button: refused";

  // A disabled toolbar takes no keys.
  EnableWindow(toolbar, false);
  Press(toolbar, kVkReturn);
  EXPECT_EQ(TakeCommands(toolbar), Commands{});
}

TEST_F(ToolbarControlTest, MouseClicksHitTheButtonUnderThePointer) {
  Hwnd toolbar = MakeToolbar(0, {MakeButton(1), MakeButton(2, kTbStyleSep), MakeButton(3),
                                 MakeButton(4, kTbStyleButton, -1, 0)});
  // Index 2 is clicked first, so the order of the recorded commands shows which click each came
  // from.
  ClickAt(toolbar, Centre(*ItemRect(toolbar, 2)));
  ClickAt(toolbar, Centre(*ItemRect(toolbar, 0)));
  EXPECT_EQ(TakeCommands(toolbar), (Commands{3, 1}));

  ClickAt(toolbar, Centre(*ItemRect(toolbar, 1)));
  ClickAt(toolbar, Centre(*ItemRect(toolbar, 3)));
  // Five pixels right of the last button, then three pixels left of the toolbar's client area.
  ClickAt(toolbar, Point{ItemRect(toolbar, 3)->right + 5, 5});
  ClickAt(toolbar, Point{-3, 5});
  EXPECT_EQ(TakeCommands(toolbar), Commands{}) << "separator, disabled button, empty space";

  Point first = Centre(*ItemRect(toolbar, 0));
  Point other = Centre(*ItemRect(toolbar, 2));
  // Pressed over index 0 and released over index 2; the second release comes with no press.
  // Neither may click.
  PostInput(toolbar, kWmLButtonDown, kMkLButton, MakeLParam(first.x, first.y));
  PostInput(toolbar, kWmLButtonUp, 0, MakeLParam(other.x, other.y));
  PostInput(toolbar, kWmLButtonUp, 0, MakeLParam(other.x, other.y));
  Pump();
  EXPECT_EQ(TakeCommands(toolbar), Commands{})
      << "released over another button, or released without a press";
}

TEST_F(ToolbarControlTest, ClicksGoToTheParentUnlessAnotherWindowIsNamed) {
  // Made without MakeToolbar, so no notification window is named and clicks go to the parent,
  // which the fixture records in Notices().
  Hwnd toolbar = Create(kToolbarClass, 0);
  Add(toolbar, {MakeButton(7)});
  Desktop(toolbar, 7);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].control, toolbar);
  EXPECT_EQ(Notices()[0].id, 7) << "WM_COMMAND carries the command id";
  EXPECT_EQ(Notices()[0].code, 0);

  Hwnd other = CreateWindowEx(0, kNotificationClass, "", kWsChild, 0, 0, 0, 0, parent(), 0);
  // kTbSetParent returns the window that received the notices until now.
  EXPECT_EQ(HwndFromParam(static_cast<std::uintptr_t>(
                SendMessage(toolbar, kTbSetParent, HwndToWParam(other), 0))),
            parent());
  Desktop(toolbar, 7);
  // After the redirect, Notices() still holds only the first click.
  EXPECT_EQ(Notices().size(), 1u);
  EXPECT_EQ(TakeCommands(toolbar), Commands{7});
}

TEST_F(ToolbarControlTest, TheArrowOfADropDownButtonAsksTheNotificationWindow) {
  Hwnd toolbar = MakeToolbar(
      0, {MakeButton(1), MakeButton(2, kTbStyleDropDown), MakeButton(3, kTbStyleDropDown, -1, 0)});
  SendMessage(toolbar, kTbSetExtendedStyle, 0, kTbStyleExDrawDdArrows);
  // Taken after the extended style is set, so the rectangle includes the arrow part.
  const Rect rect = *ItemRect(toolbar, 1);
  auto expect_drop_down = [&](const char* how) {
    ASSERT_EQ(Seen().size(), 1u) << how;
    const Received& seen = Seen()[0];
    EXPECT_EQ(seen.message, kWmNotify) << how;
    EXPECT_EQ(seen.code, kTbnDropDown) << how;
    EXPECT_EQ(seen.from, toolbar) << how;
    // The header's id and wparam are both the toolbar's control id, while item carries the
    // button's command.
    EXPECT_EQ(seen.id, testing::kControlId) << how;
    EXPECT_EQ(seen.wparam, testing::kControlId) << how;
    EXPECT_EQ(seen.item, 2) << how;
    EXPECT_EQ(seen.rect, rect) << how;
    Seen().clear();
  };

  Desktop(toolbar, 2, 1);
  expect_drop_down("the desktop's arrow");
  // Three pixels inside the right edge lands in the arrow part; three inside the left edge lands
  // in the button part.
  ClickAt(toolbar, Point{rect.right - 3, rect.top + 5});
  expect_drop_down("a click on the arrow part");
  Desktop(toolbar, 2, 0);
  ClickAt(toolbar, Point{rect.left + 3, rect.top + 5});
  EXPECT_EQ(TakeCommands(toolbar), (Commands{2, 2})) << "the button part clicks";
  // Command 3 is disabled, so its arrow sends nothing.
  Desktop(toolbar, 3, 1);
  EXPECT_TRUE(Seen().empty()) << "disabled";

  SendMessage(toolbar, kTbSetExtendedStyle, 0, 0);
  ClickAt(toolbar, Centre(*ItemRect(toolbar, 1)));
  ASSERT_EQ(Seen().size(), 1u) << "without arrow parts the whole button drops down";
  EXPECT_EQ(Seen()[0].code, kTbnDropDown);
  Seen().clear();
  // With this answer the toolbar sends its WM_COMMAND after the drop-down notice, so two messages
  // are recorded.
  Answer().drop_down = kTbDropDownTreatPressed;
  Desktop(toolbar, 2);
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[0].code, kTbnDropDown);
  EXPECT_EQ(Seen()[1].message, kWmCommand) << "treated as pressed: clicked too";
}

TEST_F(ToolbarControlTest, ToolTipTextComesFromTheNotificationWindow) {
  Hwnd toolbar = MakeToolbar(kTbStyleToolTips, {MakeButton(1), MakeButton(2, kTbStyleSep)});
  auto tip_of = [toolbar](WParam command) {
    char buffer[kToolTipTextSize];
    // Filled with 'x' so a missing terminator makes strlen run past the tip and differ from the
    // returned length.
    std::memset(buffer, 'x', sizeof(buffer));
    LResult length =
        SendMessage(toolbar, kTbGetToolTipText, command, reinterpret_cast<LParam>(buffer));
    EXPECT_EQ(std::strlen(buffer), static_cast<std::size_t>(length));
    return std::string(buffer);
  };
  const std::string long_tip(100, 'a');
  struct Case {
    const char* name;
    Answers::Tip mode;
    std::string tip;
    std::string shown;
  };
  // Both tips of 100 characters come back cut to 79 characters and terminated, whether the answer
  // was an address or a full buffer with no terminator.
  const Case cases[] = {
      {"in the buffer", Answers::Tip::kInBuffer, "Open a file", "Open a file"},
      {"by address", Answers::Tip::kByAddress, kBaoCun, kBaoCun},
      {"a long one by address", Answers::Tip::kByAddress, long_tip, std::string(79, 'a')},
      {"a buffer filled to its end", Answers::Tip::kInBuffer, long_tip, std::string(79, 'a')},
      {"none", Answers::Tip::kInBuffer, "", ""},
      {"no text at all", Answers::Tip::kNone, "ignored", ""},
  };
  for (const Case& c : cases) {
    Answer().tip_mode = c.mode;
    Answer().tip = c.tip;
    EXPECT_EQ(tip_of(1), c.shown) << c.name;
    ASSERT_EQ(Seen().size(), 1u) << c.name;
    EXPECT_EQ(Seen()[0].code, kTtnGetDispInfo);
    // The notify header's id is the button's command.
    EXPECT_EQ(Seen()[0].id, 1u) << "the button's command id";
    EXPECT_EQ(Seen()[0].from, toolbar);
    Seen().clear();
  }

  // A non-empty tip, so any request that is wrongly answered would show as text.
  Answer().tip = "asked";
  EXPECT_EQ(tip_of(2), "") << "separator";
  EXPECT_EQ(tip_of(9), "") << "unknown button";
  EXPECT_EQ(SendMessage(toolbar, kTbGetToolTipText, 1, 0), 0) << "no buffer";
  // Clearing kTbStyleToolTips stops the toolbar from asking, which the empty record checks.
  SendMessage(toolbar, kTbSetStyle, 0, 0);
  EXPECT_EQ(tip_of(1), "") << "without the tool-tips style";
  EXPECT_TRUE(Seen().empty());
}

TEST_F(ToolbarControlTest, ImageListsStylesAndNotificationWindowAreReadBack) {
  Hwnd toolbar = Create(kToolbarClass, kTbStyleFlat);
  HImageList normal = ImageListOf(16, 3);
  HImageList hot = ImageListOf(16, 3);
  const std::uint32_t set_messages[] = {kTbSetImageList, kTbSetHotImageList,
                                        kTbSetDisabledImageList};
  const std::uint32_t get_messages[] = {kTbGetImageList, kTbGetHotImageList,
                                        kTbGetDisabledImageList};
  for (int i = 0; i < 3; ++i) {
    ClearShown();
    // The first set returns 0, as no list was held, and repaints the images; the second returns
    // the list it replaces.
    EXPECT_EQ(SendMessage(toolbar, set_messages[i], 0, static_cast<LParam>(normal)), 0) << i;
    EXPECT_TRUE(WasShown(toolbar, WindowChange::kImages)) << i;
    EXPECT_EQ(SendMessage(toolbar, set_messages[i], 0, static_cast<LParam>(hot)),
              static_cast<LResult>(normal))
        << i;
    EXPECT_EQ(SendMessage(toolbar, get_messages[i], 0, 0), static_cast<LResult>(hot)) << i;
  }

  EXPECT_EQ(SendMessage(toolbar, kTbGetStyle, 0, 0), kTbStyleFlat);
  ClearShown();
  SendMessage(toolbar, kTbSetStyle, 0, kTbStyleList | kCcsBottom);
  EXPECT_EQ(SendMessage(toolbar, kTbGetStyle, 0, 0), kTbStyleList | kCcsBottom);
  // kTbSetStyle replaces only the toolbar's bits, so kWsChild and kWsVisible stay in the window
  // style.
  EXPECT_EQ(static_cast<std::uint32_t>(GetWindowLongPtr(toolbar, kGwlStyle)),
            kWsChild | kWsVisible | kTbStyleList | kCcsBottom)
      << "the window's own style bits stay";
  EXPECT_TRUE(WasShown(toolbar, WindowChange::kStyle));

  // The result is the extended style held before, here 0.
  EXPECT_EQ(SendMessage(toolbar, kTbSetExtendedStyle, 0, kTbStyleExDrawDdArrows), 0);
  EXPECT_EQ(SendMessage(toolbar, kTbGetExtendedStyle, 0, 0), kTbStyleExDrawDdArrows);
  EXPECT_EQ(GetControlKind(toolbar), ControlKind::kToolbar);
  ImageListDestroy(normal);
  ImageListDestroy(hot);
}

}  // namespace
}  // namespace quillan::platform
