// The toolbar of the extended UI library through the framework: the library record and data type,
// creation from component data (the program's own toolbar among it), the properties through the
// property services, component data, damaged image lists, the state commands, click and drop-down
// events, tool tips, layout along the window's edge, re-creation and the visit-texts operation.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/image_list_stream.h"
#include "ui/extended_ui_library.h"
#include "ui/form_fixture.h"
#include "ui/resource/byte_io.h"
#include "ui/resource/log_font.h"
#include "ui/toolbar_component.h"

namespace quillan::ui {
namespace {

using platform::Hwnd;
using platform::Rect;
using runtime::ArgRecord;
using testing::FormTest;
using testing::Gbk;
using testing::kWindowId;
using testing::Log;
using testing::MakeUnit;
using testing::WindowUnit;

// The toolbar unit's id. StartToolbarWith creates the unit under it, and every handle lookup,
// property read and write and command argument in these tests names the toolbar through it.
constexpr std::uint32_t kToolbar = 0x16010032;
using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::string>;

// An image-list block as component data stores it: "MITL", four skipped bytes, the stream.
Bytes ImageListBlock(int count, int side = 16) {
  // The list holds count square images of the given side. The eight-byte header comes first, and
  // the damaged-block test changes or cuts bytes counting on that layout.
  platform::ImageListData list;
  list.cx = side;
  list.cy = side;
  for (int i = 0; i < count; ++i) {
    // Each image gets its own opaque colour from its index. For i = 2, 2 * 0x010203 is 0x020406,
    // and the alpha byte makes it 0xFF020406.
    list.images.push_back(*platform::Image::Create(side, side, 0xFF000000u | (i * 0x010203u)));
  }
  Bytes block = {'M', 'I', 'T', 'L', 0, 0, 0, 0};
  Bytes stream = *platform::WriteImageListStream(list);
  block.insert(block.end(), stream.begin(), stream.end());
  return block;
}

// A separator has image -1 and no text or tip. The creation test expects the separator style
// exactly where the image is negative.
ToolbarButton Separator() { return {-1, kButtonEnabled, kButtonStyleSeparator, "", ""}; }
// Text and tip are given as UTF-8 and stored as their GBK bytes. Every button built here starts
// enabled.
ToolbarButton Button(std::int32_t image, const char* text, const char* tip = "",
                     std::uint8_t style = kButtonStyleButton) {
  return {image, kButtonEnabled, style, Gbk(text), Gbk(tip)};
}

// 工具条1 as the tool's main window has it.
ToolbarData ProgramToolbar() {
  // The values below come back through the property services later. Properties 9 to 14 read 1, 1,
  // 1, 0, 1 and 0 in the properties test.
  ToolbarData data;
  data.alignment = 1;
  data.flat = 1;
  data.divider = 1;
  data.list_style = 0;
  data.wrappable = 1;
  data.indent = 0;
  // There are 104 images, so the highest image index the buttons use, 103, lies inside the list.
  data.image_list = ImageListBlock(104);
  // Ten buttons, with separators at indexes 0, 2, 5 and 8. Button 1 alone has a tip, and the tests
  // below index into this order.
  data.buttons = {Separator(),        Button(102, "加强", "增加加密强度"),
                  Separator(),        Button(91, "加密"),
                  Button(90, "解密"), Separator(),
                  Button(37, "复制"), Button(103, "粘贴"),
                  Separator(),        Button(0, "退出")};
  return data;
}

class ToolbarTest : public FormTest {
 protected:
  // The extended UI library in its place in the program's list, where the probe was.
  ToolbarTest() { libraries_[2] = &ExtendedUiLibraryRecord(); }

  // Writes the data with the library's own writer, so the component reads it exactly as a stored
  // form would give it.
  void StartToolbar(const ToolbarData& data) { StartToolbarWith(WriteToolbarData(data)); }
  // Each start replaces the form set of an earlier one, windows and all.
  void StartToolbarWith(Bytes component_data) {
    // The form set is reset before Start, so a test that starts several toolbars in a loop never
    // keeps the windows of an earlier one.
    state_.form_set.reset();
    // The toolbar sits at 0,0 with size 374 by 28. Button clicks go to routine 0 and drop-downs to
    // routine 1, as the log entries "routine 0(...)" and "routine 1(...)" show.
    Start({WindowUnit(testing::CaptionedWindow()),
           MakeUnit(kToolbar, kToolbarTypeTag, Gbk("工具条1"), std::move(component_data), 0, 0, 374,
                    28, kUnitVisible, {{kToolbarButtonClicked, 0}, {kToolbarDropDown, 1}})});
    Load();
  }

  Hwnd ToolbarHwnd() { return Handle(kToolbar); }
  ToolbarComponent* Toolbar() { return Object<ToolbarComponent>(kToolbar); }

  // By default the argument names the toolbar unit. Other unit ids let the tests try a window that
  // is no toolbar.
  static ArgRecord ToolbarArg(std::uint32_t unit = kToolbar) {
    return ArgRecord::Component(kWindowId, unit, kToolbarTypeTag);
  }
  // Command calls one of the library's three commands through the runtime, with the argument
  // records in order, and returns the integer result.
  static std::int32_t Command(std::int32_t number, std::initializer_list<ArgRecord> args) {
    constexpr std::int32_t kListIndex = kExtendedUiLibraryNumber - 1;
    return runtime::CallLibrary(kListIndex, ExtendedUiLibraryRecord().commands[number], args)
        .AsInt();
  }
  // Add returns the flags the button has after the change, or -1 for an index outside the buttons.
  // Remove returns the flags that remain, with the same -1.
  static std::int32_t Add(std::int32_t index, std::int32_t flags) {
    return Command(kAddButtonState, {ToolbarArg(), ArgRecord::Int(index), ArgRecord::Int(flags)});
  }
  static std::int32_t Remove(std::int32_t index, std::int32_t flags) {
    return Command(kRemoveButtonState,
                   {ToolbarArg(), ArgRecord::Int(index), ArgRecord::Int(flags)});
  }
  // Get returns the button's flags, or 0 for an index outside the buttons.
  static std::int32_t Get(std::int32_t index) {
    return Command(kGetButtonState, {ToolbarArg(), ArgRecord::Int(index)});
  }

  // A click as the desktop reports it, on the button's own part or on its arrow.
  void ClickButton(int index, platform::LParam arrow = 0) {
    // The desktop numbers buttons from 1, so button 3 is posted as 4. A nonzero arrow marks a
    // press on the drop-down arrow part, and Pump dispatches the posted input.
    platform::PostInput(ToolbarHwnd(), platform::kWmDesktopButton,
                        static_cast<platform::WParam>(index + 1), arrow);
    Pump();
  }
  // A real click, in the toolbar's own coordinates, goes through the same path a user click would.
  void ClickAt(platform::Point point) {
    automation_.Click(ToolbarHwnd(), point.x, point.y);
    Pump();
  }
  // The item rectangle is in toolbar coordinates. The drop-down test converts its corner to screen
  // coordinates from there.
  Rect ItemRect(int index) {
    Rect rect;
    EXPECT_EQ(platform::SendMessage(ToolbarHwnd(), platform::kTbGetItemRect,
                                    static_cast<platform::WParam>(index),
                                    reinterpret_cast<platform::LParam>(&rect)),
              1);
    return rect;
  }
  // Integer midpoint. For {10, 0, 34, 22} the result is {22, 11}.
  static platform::Point Centre(const Rect& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // The toolbar's rectangle in the window's client area.
  Rect Placed() {
    // Takes the screen rectangle, moves its top-left corner into the main window's client
    // coordinates and keeps its size. The result can then be compared with GetClientRect.
    Rect rect;
    platform::GetWindowRect(ToolbarHwnd(), &rect);
    platform::Point origin{rect.left, rect.top};
    platform::ScreenToClient(WindowHandle(), &origin);
    return {origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
  }
  Rect WindowClient() {
    Rect client;
    platform::GetClientRect(WindowHandle(), &client);
    return client;
  }

  // Tip asks by command id, index + 1, and keeps exactly the returned number of bytes, so an empty
  // tip gives "".
  std::string Tip(int index) {
    char buffer[platform::kToolTipTextSize];
    platform::LResult length = platform::SendMessage(ToolbarHwnd(), platform::kTbGetToolTipText,
                                                     static_cast<platform::WParam>(index + 1),
                                                     reinterpret_cast<platform::LParam>(buffer));
    return std::string(buffer, static_cast<std::size_t>(length));
  }
  // A negative length gives "(unknown)". That marker differs from every expected text, including
  // the empty text of a separator.
  std::string Text(int index) {
    char buffer[64];
    platform::LResult length = platform::SendMessage(ToolbarHwnd(), platform::kTbGetButtonText,
                                                     static_cast<platform::WParam>(index + 1),
                                                     reinterpret_cast<platform::LParam>(buffer));
    return length < 0 ? "(unknown)" : std::string(buffer, static_cast<std::size_t>(length));
  }
  // Returns the control's state byte for the button, again by command id index + 1.
  std::uint8_t ControlState(int index) {
    return static_cast<std::uint8_t>(platform::SendMessage(
        ToolbarHwnd(), platform::kTbGetState, static_cast<platform::WParam>(index + 1), 0));
  }

  // A block property read as bytes (and its byte set freed).
  Bytes ReadBlock(std::int32_t property) {
    // The property value is a pointer to a runtime byte set. It is copied and then freed, so
    // reading leaves no live block behind.
    void* bytes = reinterpret_cast<void*>(static_cast<std::uintptr_t>(Read(kToolbar, property)));
    std::span<const std::uint8_t> view = runtime::BytesView(bytes);
    Bytes block(view.begin(), view.end());
    runtime::Free(bytes);
    return block;
  }
  // The block is wrapped in a new runtime byte set for the write, and the set is freed once Write
  // returns.
  void WriteBlock(std::int32_t property, const Bytes& block) {
    void* bytes = runtime::NewBytes(
        std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
    Write(kToolbar, property, reinterpret_cast<std::uintptr_t>(bytes));
    runtime::Free(bytes);
  }
  // Property 19 holds the button block. The dereference expects it to decode.
  std::vector<ToolbarButton> StoredButtons() { return *ReadToolbarButtons(ReadBlock(19)); }

  // The lookup is by tag. The record test calls it only after StartToolbar has loaded the form.
  static const runtime::DataTypeEntry* ToolbarType() {
    return runtime::FindDataType(kToolbarTypeTag);
  }
};

TEST_F(ToolbarTest, TheLibraryRecordDescribesTheToolbarType) {
  const runtime::LibraryRecord& record = ExtendedUiLibraryRecord();
  EXPECT_EQ(record.format, runtime::kLibraryFormat);
  EXPECT_EQ(record.version_major, 2u);
  EXPECT_EQ(record.version_minor, 0u);
  EXPECT_EQ(record.build, 1u);
  EXPECT_EQ(record.first_version[0], 3u);
  EXPECT_EQ(record.first_version[1], 0u);
  EXPECT_EQ(record.second_version[0], 3u);
  EXPECT_EQ(record.second_version[1], 0u);
  EXPECT_EQ(record.marker, 1u);
  EXPECT_EQ(record.state_flags, 0u);
  // The identifier is checked only for its length of 32 characters, never for its content.
  EXPECT_EQ(std::strlen(record.identifier), 32u);
  EXPECT_EQ(record.command_count, 3);
  EXPECT_EQ(record.commands[kRemoveButtonState], &RemoveButtonState);
  EXPECT_EQ(record.commands[kAddButtonState], &AddButtonState);
  EXPECT_EQ(record.commands[kGetButtonState], &GetButtonState);
  // Shutdown and startup both answer 0. An unknown notification number such as 7 answers
  // kNotifyUnknown.
  EXPECT_EQ(record.notify(runtime::kNotifyShutdown, 0, 0), 0);
  EXPECT_EQ(record.notify(7, 0, 0), runtime::kNotifyUnknown);
  EXPECT_EQ(record.notify(runtime::kNotifyStartup,
                          reinterpret_cast<std::intptr_t>(&runtime::RuntimeCallbackEntry), 0),
            0);

  ASSERT_EQ(record.data_type_count, 5);
  // Of the five data types, only index 2, the toolbar, has an interface function.
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(record.data_types[i].interface_function, nullptr) << i;
  StartToolbar(ProgramToolbar());
  const runtime::DataTypeEntry* type = ToolbarType();
  ASSERT_EQ(type, &record.data_types[2]) << "tag 0x00030003: library 3, type 3";
  EXPECT_EQ(std::string(type->name), Gbk("工具条"));
  EXPECT_EQ(std::string(type->english_name), "ToolBar");
  EXPECT_EQ(type->flags, 0x00110040u);
  ASSERT_EQ(type->property_count, 20);
  const std::uint16_t codes[] = {1001, 1001, 1001, 1001, 1005, 1003, 1003, 1011, 1017, 1006,
                                 1003, 1003, 1003, 1003, 1001, 1013, 1023, 1023, 1023, 1024};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(type->properties[i].type, codes[i]) << i;
  // These operations exist for the toolbar. The next loop checks that the rest, including
  // operations 2, 3 and 10, give null.
  for (std::int32_t op : {kOpCreate, kOpSetProperty, kOpGetData, kOpGetProperty, kOpTypeExtra}) {
    EXPECT_NE(type->interface_function(op), nullptr) << op;
  }
  for (std::int32_t op : {2, 3, kOpWindowExtra, kOpEditBoxExtra, 10, kOpPreTranslate}) {
    EXPECT_EQ(type->interface_function(op), nullptr) << op;
  }
}

TEST_F(ToolbarTest, TheProgramToolbarShowsItsButtonsAsBackEndsReadThem) {
  StartToolbar(ProgramToolbar());
  Hwnd toolbar = ToolbarHwnd();
  ASSERT_NE(toolbar, platform::kNullHwnd);
  EXPECT_EQ(platform::GetControlKind(toolbar), platform::ControlKind::kToolbar);
  ASSERT_EQ(platform::SendMessage(toolbar, platform::kTbButtonCount, 0, 0), 10);
  const std::int32_t images[] = {-1, 102, -1, 91, 90, -1, 37, 103, -1, 0};
  const char* const texts[] = {"", "加强", "", "加密", "解密", "", "复制", "粘贴", "", "退出"};
  for (int i = 0; i < 10; ++i) {
    platform::TbButton button;
    ASSERT_EQ(platform::SendMessage(toolbar, platform::kTbGetButton, i,
                                    reinterpret_cast<platform::LParam>(&button)),
              1);
    EXPECT_EQ(button.image, images[i]) << i;
    // The loop checks each button's image, its state, its separator style exactly where the image
    // is negative, and its text and tip.
    EXPECT_EQ(button.command, i + 1) << "command ids count from 1";
    EXPECT_EQ(button.state, platform::kTbStateEnabled) << i;
    EXPECT_EQ(button.style, images[i] < 0 ? platform::kTbStyleSep : platform::kTbStyleButton);
    // A negative string index stands for no text. It must line up with the separators' empty
    // texts.
    EXPECT_EQ(button.string < 0, texts[i][0] == '\0') << i;
    EXPECT_EQ(Text(i), Gbk(texts[i])) << i;
    EXPECT_EQ(Tip(i), i == 1 ? Gbk("增加加密强度") : "") << i;
  }

  // Only the normal list is built from the data. ProgramToolbar gives no hot or disabled list, so
  // both read 0.
  auto list = static_cast<platform::HImageList>(
      platform::SendMessage(toolbar, platform::kTbGetImageList, 0, 0));
  EXPECT_EQ(platform::ImageListGetImageCount(list), 104);
  EXPECT_EQ(platform::ImageListGetIconSize(list), (platform::Size{16, 16}));
  EXPECT_EQ(platform::SendMessage(toolbar, platform::kTbGetHotImageList, 0, 0), 0);
  EXPECT_EQ(platform::SendMessage(toolbar, platform::kTbGetDisabledImageList, 0, 0), 0);

  auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(toolbar, platform::kGwlStyle));
  // Alignment 1 shows as the bottom style, while flat and wrappable come from the data. Tool tips,
  // custom erase and transparency are set on every toolbar created here.
  EXPECT_EQ(style & platform::kTbStyleMask,
            platform::kCcsBottom | platform::kTbStyleFlat | platform::kTbStyleWrapable |
                platform::kTbStyleToolTips | platform::kTbStyleCustomErase |
                platform::kTbStyleTransparent);
  EXPECT_NE(style & platform::kWsChild, 0u);
  EXPECT_NE(style & platform::kWsClipSiblings, 0u);
  EXPECT_TRUE(platform::IsWindowVisible(toolbar));
  EXPECT_EQ(platform::SendMessage(toolbar, platform::kTbGetExtendedStyle, 0, 0),
            platform::kTbStyleExDrawDdArrows);

  // The notification window is a hidden child of the main window. The click test sends it commands
  // directly.
  Hwnd notification = Toolbar()->notification_window();
  EXPECT_EQ(platform::GetParent(notification), WindowHandle());
  EXPECT_FALSE(platform::IsWindowVisible(notification));

  // The window's width comes from the client area, but the height of 38 comes from the image side
  // plus fixed margins, as the message sums.
  Rect client = WindowClient();
  EXPECT_EQ(Placed(), (Rect{0, client.bottom - 38, client.right, client.bottom}))
      << "along the bottom edge and across the window, 2 + 16 + 2 + 12 + 6 "
         "high";
}

TEST_F(ToolbarTest, ClicksRaiseEventZeroWithTheButtonIndex) {
  StartToolbar(ProgramToolbar());
  ClickButton(3);
  ClickAt(Centre(ItemRect(4)));
  EXPECT_EQ(Log(), (Entries{"routine 0(3)", "routine 0(4)"}));
  Log().clear();

  // Indexes 0 and 2 and item 5 are separators, and 40 is past the ten buttons. None of them may
  // log anything.
  ClickButton(0);
  ClickButton(2);
  ClickAt(Centre(ItemRect(5)));
  ClickButton(40);
  EXPECT_EQ(Log(), Entries{}) << "separators and unknown buttons raise nothing";

  // A command that names no button, or that comes from another window.
  Hwnd notification = Toolbar()->notification_window();
  // Command id 77 names no button. The second command uses a valid id, 4, but names the main
  // window as sender, so it is ignored too.
  platform::SendMessage(notification, platform::kWmCommand, platform::MakeWParam(77, 0),
                        platform::HwndToLParam(ToolbarHwnd()));
  platform::SendMessage(notification, platform::kWmCommand, platform::MakeWParam(4, 0),
                        platform::HwndToLParam(WindowHandle()));
  EXPECT_EQ(Log(), Entries{});
}

TEST_F(ToolbarTest, StateCommandsChangeAndReadTheButtonFlags) {
  StartToolbar(ProgramToolbar());
  // Flag 2 is pressed. Add returns the resulting flags, 2, and the control shows enabled plus
  // pressed.
  EXPECT_EQ(Add(1, 2), 2);
  EXPECT_EQ(Get(1), 2);
  EXPECT_EQ(ControlState(1), platform::kTbStateEnabled | platform::kTbStatePressed);
  EXPECT_EQ(Remove(1, 2), 0);
  EXPECT_EQ(Get(1), 0);

  // Flag 4 disables. It clears the enabled bit, leaving state 0, and both the posted click and the
  // real click on button 3 must then be ignored.
  Add(3, 4);
  EXPECT_EQ(Get(3), 4);
  EXPECT_EQ(ControlState(3), 0) << "disabled: the enabled bit cleared";
  ClickButton(3);
  ClickAt(Centre(ItemRect(3)));
  EXPECT_EQ(Log(), Entries{}) << "a disabled button raises no click";
  Remove(3, 4);
  ClickButton(3);
  EXPECT_EQ(Log(), (Entries{"routine 0(3)"}));

  // Reads outside 0..9 give 0, but the changing commands give -1. A caller can tell a failed
  // change from empty flags only through Add and Remove.
  EXPECT_EQ(Get(10), 0) << "ten buttons: index 10 is out of range";
  EXPECT_EQ(Get(-1), 0);
  EXPECT_EQ(Add(10, 2), -1);
  EXPECT_EQ(Remove(-1, 2), -1);

  struct Case {
    std::int32_t flags;
    std::uint8_t control_state;
  };
  constexpr std::uint8_t kEnabled = platform::kTbStateEnabled;
  // Flag 1 is checked, 2 pressed, 4 disabled, 8 hidden and 16 indeterminate. With 31, the disabled
  // bit drops enabled and the other four states remain.
  const Case cases[] = {
      {1, kEnabled | platform::kTbStateChecked},
      {2, kEnabled | platform::kTbStatePressed},
      {4, 0},
      {8, kEnabled | platform::kTbStateHidden},
      {16, kEnabled | platform::kTbStateIndeterminate},
      {31, platform::kTbStateChecked | platform::kTbStatePressed | platform::kTbStateHidden |
               platform::kTbStateIndeterminate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Add(6, c.flags), c.flags) << c.flags;
    EXPECT_EQ(Get(6), c.flags) << c.flags;
    EXPECT_EQ(ControlState(6), c.control_state) << c.flags;
    // The stored button block follows the control's state byte. After Remove it is back to enabled
    // alone.
    EXPECT_EQ(StoredButtons()[6].state, c.control_state) << c.flags << ": the stored byte";
    EXPECT_EQ(Remove(6, c.flags), 0) << c.flags;
    EXPECT_EQ(StoredButtons()[6].state, kEnabled) << c.flags;
  }

  Add(7, 8);
  // Without a flags argument, Add changes nothing and returns the current flags, 8 from the line
  // before.
  EXPECT_EQ(Command(kAddButtonState, {ToolbarArg(), ArgRecord::Int(7)}), 8)
      << "flags left out: nothing changes";
  // Unit 0 is the window itself, so Add gives -1. An unknown unit in Get gives 0, the same as an
  // out-of-range index.
  EXPECT_EQ(Command(kAddButtonState, {ToolbarArg(0), ArgRecord::Int(1), ArgRecord::Int(2)}), -1)
      << "the window is no toolbar";
  EXPECT_EQ(Command(kGetButtonState, {ToolbarArg(0x16019999), ArgRecord::Int(7)}), 0);
}

TEST_F(ToolbarTest, ReCreationKeepsButtonStatesAndTheUsersChecks) {
  ToolbarData data = ProgramToolbar();
  // Button 4 becomes a check button, so the click on it is kept as the checked state (flag 1).
  data.buttons[4].style = kButtonStyleCheck;
  StartToolbar(data);
  Add(1, 2);
  Add(3, 4);
  ClickButton(4);
  EXPECT_EQ(ControlState(4), platform::kTbStateEnabled | platform::kTbStateChecked);
  Hwnd old = ToolbarHwnd();
  Hwnd old_notification = Toolbar()->notification_window();

  // After re-creation, the old toolbar and its notification window are both destroyed. The
  // pressed, disabled and user-checked states carry over, and the still-disabled button 3 stays
  // silent.
  Write(kToolbar, 12, 1);  // list style: created anew
  ASSERT_NE(ToolbarHwnd(), old);
  EXPECT_FALSE(platform::IsWindow(old));
  EXPECT_FALSE(platform::IsWindow(old_notification));
  EXPECT_EQ(Get(1), 2);
  EXPECT_EQ(Get(3), 4);
  EXPECT_EQ(Get(4), 1) << "checked by the user's click";
  Log().clear();
  ClickButton(3);
  ClickButton(9);
  EXPECT_EQ(Log(), (Entries{"routine 0(9)"})) << "the new toolbar raises events too";
}

TEST_F(ToolbarTest, PropertiesReadAndWriteThroughThePropertyServices) {
  StartToolbar(ProgramToolbar());
  struct Stored {
    std::int32_t property;
    std::uint32_t value;
  };
  // The properties are 8 background colour, 9 alignment, 10 flat, 11 divider, 12 list style, 13
  // wrappable and 14 indent. Colour 0xFF000000 is what the data gives when it sets none.
  for (Stored stored : {Stored{8, 0xFF000000}, Stored{9, 1}, Stored{10, 1}, Stored{11, 1},
                        Stored{12, 0}, Stored{13, 1}, Stored{14, 0}}) {
    EXPECT_EQ(static_cast<std::uint32_t>(Read(kToolbar, stored.property)), stored.value)
        << stored.property;
  }
  // Properties 16 and 17 return the stored normal and hot image list blocks, and 19 returns the
  // button block, byte for byte as written.
  EXPECT_EQ(ReadBlock(16), ProgramToolbar().image_list);
  EXPECT_EQ(ReadBlock(17), Bytes{});
  EXPECT_EQ(ReadBlock(19), WriteToolbarButtons(ProgramToolbar().buttons));

  // Effects at once, on the same control.
  Hwnd toolbar = ToolbarHwnd();
  auto style = [toolbar] {
    return static_cast<std::uint32_t>(platform::GetWindowLongPtr(toolbar, platform::kGwlStyle));
  };
  Write(kToolbar, 8, 0x0000FF00);
  platform::ColorRef text;
  platform::ColorRef background;
  platform::GetWindowColors(toolbar, &text, &background);
  EXPECT_EQ(background, 0x0000FF00u);
  Write(kToolbar, 10, 0);
  EXPECT_EQ(style() & platform::kTbStyleFlat, 0u);
  Write(kToolbar, 13, 0);
  EXPECT_EQ(style() & platform::kTbStyleWrapable, 0u);
  Write(kToolbar, 14, 6);
  EXPECT_EQ(ItemRect(0).left, 6);
  WriteBlock(16, ImageListBlock(3, 24));
  auto list = static_cast<platform::HImageList>(
      platform::SendMessage(toolbar, platform::kTbGetImageList, 0, 0));
  EXPECT_EQ(platform::ImageListGetImageCount(list), 3);
  WriteBlock(18, ImageListBlock(2));
  EXPECT_NE(platform::SendMessage(toolbar, platform::kTbGetDisabledImageList, 0, 0), 0);
  const std::string face = Gbk("黑体");
  // Property 15 takes the face name as a GBK pointer plus a second value of 6, and the control's
  // font changes to that face.
  Write(kToolbar, 15, reinterpret_cast<std::uintptr_t>(face.c_str()), 6);
  platform::LogFont font;
  ASSERT_TRUE(platform::GetFontInfo(platform::GetWindowFont(toolbar), &font));
  EXPECT_EQ(std::string(font.face_name.data()), face);
  EXPECT_EQ(ToolbarHwnd(), toolbar) << "none of these creates the toolbar anew";
  for (Stored stored : {Stored{8, 0x0000FF00}, Stored{10, 0}, Stored{13, 0}, Stored{14, 6}}) {
    EXPECT_EQ(static_cast<std::uint32_t>(Read(kToolbar, stored.property)), stored.value)
        << stored.property;
  }

  // A write asks the window for a layout, which puts a moved toolbar back on its edge.
  platform::MoveWindow(toolbar, 5, 5, 100, 20);
  Write(kToolbar, 14, 0);
  EXPECT_EQ(Placed().right, WindowClient().right);
  EXPECT_EQ(Placed().bottom, WindowClient().bottom);

  // A button block that does not decode changes nothing.
  WriteBlock(19, Bytes{5, 0, 0, 0, 1});
  EXPECT_EQ(ToolbarHwnd(), toolbar);
  EXPECT_EQ(StoredButtons().size(), 10u);

  // Alignment, divider, list style and buttons: created anew.
  struct Recreating {
    std::int32_t property;
    std::int64_t written;
    std::uint32_t read;
  };
  // Each of these writes creates the toolbar anew. Alignment 7 reads back 2 and -1 reads back 0,
  // so values out of range are clamped to the ends.
  for (Recreating change : {Recreating{9, 0, 0}, Recreating{9, 7, 2}, Recreating{9, -1, 0},
                            Recreating{11, 0, 0}, Recreating{12, 1, 1}}) {
    Hwnd before = ToolbarHwnd();
    Write(kToolbar, change.property, static_cast<std::uint64_t>(change.written));
    EXPECT_NE(ToolbarHwnd(), before) << change.property << " " << change.written;
    EXPECT_EQ(static_cast<std::uint32_t>(Read(kToolbar, change.property)), change.read)
        << change.property << " " << change.written;
  }
  auto new_style =
      static_cast<std::uint32_t>(platform::GetWindowLongPtr(ToolbarHwnd(), platform::kGwlStyle));
  // The last writes left divider 0 and list style 1, which show as the no-divider and list styles.
  // Alignment read 0, so the toolbar sits at the top.
  EXPECT_EQ(new_style & platform::kCcsNoDivider, platform::kCcsNoDivider);
  EXPECT_EQ(new_style & platform::kTbStyleList, platform::kTbStyleList);
  EXPECT_EQ(Placed().top, 0) << "alignment 0: along the top";

  // A new button block creates the toolbar anew with two buttons. Their texts read back by index.
  WriteBlock(19, WriteToolbarButtons({Button(5, "一"), Button(6, "二")}));
  EXPECT_EQ(platform::SendMessage(ToolbarHwnd(), platform::kTbButtonCount, 0, 0), 2);
  EXPECT_EQ(Text(1), Gbk("二"));
}

TEST_F(ToolbarTest, ComponentDataIsWrittenAtVersionOne) {
  ToolbarData data = ProgramToolbar();
  // Fields ProgramToolbar leaves empty are filled here, so every part of the version 1 layout is
  // written once and compared.
  data.font = WriteLogFont(LogFont{});
  data.hot_image_list = ImageListBlock(2);
  data.indent = 3;
  data.background_colour = 0x123456;
  const Bytes stored = WriteToolbarData(data);
  StartToolbarWith(stored);
  auto get_data = FindOperation<GetDataOperation>(ToolbarType(), kOpGetData);
  EXPECT_EQ(get_data(Toolbar()), stored);

  // The first byte is the version. Data stored as version 0 loads, and reading it back gives the
  // version 1 bytes.
  Bytes version_zero = stored;
  version_zero[0] = 0;
  StartToolbarWith(version_zero);
  EXPECT_EQ(get_data(Toolbar()), stored) << "version 0 comes back as version 1";

  auto create = FindOperation<CreateOperation>(ToolbarType(), kOpCreate);
  Bytes version_two = stored;
  version_two[0] = 2;
  CreateParams params;
  params.parent = WindowHandle();
  params.data = version_two;
  params.width = 100;
  params.height = 30;
  // Version 2 is newer than the one the code writes, so creation returns null. The next case keeps
  // only the first 20 bytes and is refused as well.
  EXPECT_EQ(create(params), nullptr) << "a newer version is refused";
  params.data = std::span(stored).first(20);
  EXPECT_EQ(create(params), nullptr) << "cut short";
}

TEST_F(ToolbarTest, DamagedImageListBlocksLeaveNoListAndNoHarm) {
  const Bytes good = ImageListBlock(4);
  // The variants below are the fourth magic byte changed to 'X', half the stream cut off, and a
  // valid header over 64 filler bytes.
  Bytes wrong_magic = good;
  wrong_magic[3] = 'X';
  Bytes cut = good;
  cut.resize(good.size() / 2);
  Bytes garbage = {'M', 'I', 'T', 'L', 1, 2, 3, 4};
  garbage.insert(garbage.end(), 64, 0xA5);
  struct Case {
    const char* name;
    Bytes block;
  };
  const Case cases[] = {
      {"empty", {}},
      {"eight bytes", {'M', 'I', 'T', 'L', 0, 0, 0, 0}},
      {"magic only", {'M', 'I', 'T', 'L'}},
      {"nine bytes", {'M', 'I', 'T', 'L', 0, 0, 0, 0, 'I'}},
      {"wrong magic", wrong_magic},
      {"cut stream", cut},
      {"garbage stream", garbage},
  };
  // Each bad block goes into all three image lists at once. The toolbar must still come up with
  // its ten buttons, no lists, and the block kept as stored.
  for (const Case& c : cases) {
    ToolbarData data = ProgramToolbar();
    data.image_list = c.block;
    data.hot_image_list = c.block;
    data.disabled_image_list = c.block;
    StartToolbar(data);
    ASSERT_NE(ToolbarHwnd(), platform::kNullHwnd) << c.name;
    for (std::uint32_t message : {platform::kTbGetImageList, platform::kTbGetHotImageList,
                                  platform::kTbGetDisabledImageList}) {
      EXPECT_EQ(platform::SendMessage(ToolbarHwnd(), message, 0, 0), 0) << c.name;
    }
    EXPECT_EQ(platform::SendMessage(ToolbarHwnd(), platform::kTbButtonCount, 0, 0), 10) << c.name;
    EXPECT_EQ(ReadBlock(16), c.block) << c.name << ": the block itself is kept";
  }
}

TEST_F(ToolbarTest, TheArrowOfADropDownButtonRaisesEventOneWithAPointBelowIt) {
  ToolbarData data = ProgramToolbar();
  data.buttons[6].style = kButtonStyleDropDown;
  StartToolbar(data);
  Rect rect = ItemRect(6);
  // Event 1 carries the button index and a screen point two pixels below the button's bottom-left
  // corner. This point is the expected one, converted the same way.
  platform::Point below{rect.left, rect.bottom + 2};
  platform::ClientToScreen(ToolbarHwnd(), &below);
  const std::string expected =
      "routine 1(6," + std::to_string(below.x) + "," + std::to_string(below.y) + ")";

  // The arrow is reached twice, by the posted arrow flag and by a click near the right edge. A
  // press without the flag is the button part and raises event 0.
  ClickButton(6, 1);
  ClickAt({rect.right - 2, rect.top + 4});
  ClickButton(6);
  EXPECT_EQ(Log(), (Entries{expected, expected, "routine 0(6)"}))
      << "the arrow part drops down, the button part clicks";
}

TEST_F(ToolbarTest, TipsFollowTheEightyByteRuleAndTheFlag) {
  ToolbarData data = ProgramToolbar();
  const std::string zhong = Gbk("中");
  // Tips are kept to 78 bytes. 100 'a' become 78; 77 'b' plus a two-byte character make 79, and
  // the whole character goes, leaving 77; 76 'c' plus one make exactly 78 and stay.
  data.buttons[3].tip = std::string(100, 'a');
  data.buttons[4].tip = std::string(77, 'b') + zhong;
  data.buttons[6].tip = std::string(76, 'c') + zhong;
  StartToolbar(data);
  EXPECT_EQ(Tip(3), std::string(78, 'a')) << "at most 78 bytes";
  EXPECT_EQ(Tip(4), std::string(77, 'b')) << "no half of a double-byte character";
  EXPECT_EQ(Tip(6), std::string(76, 'c') + zhong) << "exactly 78 bytes";
  EXPECT_EQ(Tip(7), "") << "an empty tip";

  Hwnd toolbar = ToolbarHwnd();
  // Flag values 0 and 2 both hide tips, and only 1 shows them again.
  for (platform::WParam flag : {0, 2}) {
    platform::SendMessage(toolbar, kMsgToolTipsFlag, flag, 0);
    EXPECT_EQ(Tip(1), "") << "flag " << flag;
  }
  platform::SendMessage(toolbar, kMsgToolTipsFlag, 1, 0);
  EXPECT_EQ(Tip(1), Gbk("增加加密强度"));
}

TEST_F(ToolbarTest, AlignedToAnEdgeItFollowsTheWindowsWidth) {
  StartToolbar(ProgramToolbar());
  // After the window is resized, an aligned toolbar spans the new client width on its edge.
  // Alignment 0 sits at the top, and 2 keeps the stored 374 by 28 rectangle.
  platform::MoveWindow(WindowHandle(), 50, 50, 600, 300);
  Rect client = WindowClient();
  EXPECT_EQ(Placed(), (Rect{0, client.bottom - 38, client.right, client.bottom}));

  ToolbarData top = ProgramToolbar();
  top.alignment = 0;
  StartToolbar(top);
  EXPECT_EQ(Placed(), (Rect{0, 0, WindowClient().right, 38}));

  ToolbarData none = ProgramToolbar();
  none.alignment = 2;
  StartToolbar(none);
  EXPECT_EQ(Placed(), (Rect{0, 0, 374, 28})) << "no alignment: the stored rectangle";
}

TEST_F(ToolbarTest, VisitTextsHandsOutEveryTextAndReturnsTheVisitedData) {
  ToolbarData data = ProgramToolbar();
  LogFont font;
  font.SetFaceName(Gbk("宋体"));
  data.font = WriteLogFont(font);
  StartToolbar(data);
  auto visit_texts = FindOperation<VisitTextsOperation>(ToolbarType(), kOpTypeExtra);
  ASSERT_NE(visit_texts, nullptr);
  std::vector<std::string> seen;
  // The visitor sees the face name first, then the text and tip of each button in turn. Button 1's
  // text and tip are therefore entries 3 and 4, out of 1 + 2 × 10 = 21.
  Bytes visited = visit_texts(Toolbar(), [&seen](std::string& text) {
    seen.push_back(text);
    text += "!";
  });

  ASSERT_EQ(seen.size(), 21u) << "the face name, then each button's text and tip";
  EXPECT_EQ(seen[0], Gbk("宋体"));
  EXPECT_EQ(seen[3], Gbk("加强"));
  EXPECT_EQ(seen[4], Gbk("增加加密强度"));
  // The visitor's changes show only in the returned data. The component's own tip stays as it was.
  std::optional<ToolbarData> result = ReadToolbarData(visited);
  ASSERT_TRUE(result);
  EXPECT_EQ(ReadLogFont(result->font)->FaceName(), Gbk("宋体") + "!");
  EXPECT_EQ(result->buttons[1].text, Gbk("加强") + "!");
  EXPECT_EQ(result->buttons[1].tip, Gbk("增加加密强度") + "!");
  EXPECT_EQ(Toolbar()->ButtonTip(1), Gbk("增加加密强度")) << "the component keeps its own";

  // Without a font of its own there is no face name to visit, so only the 20 button texts and tips
  // are handed out.
  StartToolbar(ProgramToolbar());
  seen.clear();
  visit_texts(Toolbar(), [&seen](std::string& text) { seen.push_back(text); });
  EXPECT_EQ(seen.size(), 20u) << "no font of its own: no face name";
}

TEST_F(ToolbarTest, ButtonLookupsReportTextTipTypeAndImage) {
  ToolbarData data = ProgramToolbar();
  data.buttons[3].style = kButtonStyleCheck;
  data.buttons[4].style = kButtonStyleCheckGroup;
  data.buttons[6].style = kButtonStyleDropDown;
  StartToolbar(data);
  ToolbarComponent* toolbar = Toolbar();
  // Type codes are 0 button, 1 check, 2 check group, 3 drop-down and 4 separator, as the styles
  // set above map.
  const std::int32_t types[] = {4, 0, 4, 1, 2, 4, 3, 0, 4, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(toolbar->ButtonType(i), types[i]) << i;
  EXPECT_EQ(toolbar->ButtonText(9), Gbk("退出"));
  EXPECT_EQ(toolbar->ButtonTip(1), Gbk("增加加密强度"));
  EXPECT_EQ(toolbar->ButtonImage(7), 103);
  // Indexes outside the ten buttons give empty strings and -1, never an error.
  for (int index : {-1, 10}) {
    EXPECT_EQ(toolbar->ButtonText(index), "");
    EXPECT_EQ(toolbar->ButtonTip(index), "");
    EXPECT_EQ(toolbar->ButtonType(index), -1);
    EXPECT_EQ(toolbar->ButtonImage(index), -1);
  }
}

}  // namespace
}  // namespace quillan::ui
