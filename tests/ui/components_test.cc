// The window, edit box, label and combo box components through the property services: the
// eight common properties, each type's own, value conversion by type code, fonts, component
// data, events, re-creation, and the errors of a missing window.
#include <gtest/gtest.h>

#include "runtime/core_commands.h"
#include "ui/combo_box_component.h"
#include "ui/component_interface.h"
#include "ui/core_types.h"
#include "ui/edit_box_component.h"
#include "ui/font_property.h"
#include "ui/form_fixture.h"
#include "ui/label_component.h"
#include "ui/window_component.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::Gbk;
using testing::Hex;
using testing::kWindowId;
using testing::Log;
using testing::MakeUnit;
using testing::WindowUnit;

// These are the unit ids under which StartToolForm places its five components; Read, Write and
// Handle take them to pick a component.
constexpr std::uint32_t kCombo = 0x1601003A;
constexpr std::uint32_t kPassword = 0x1601003D;
constexpr std::uint32_t kResult = 0x1601003C;
constexpr std::uint32_t kInput = 0x16010041;
constexpr std::uint32_t kLabel = 0x1601003B;

// The modes test reads this input_mode back through property 18 and expects the box to show as a
// password box with '*'.
EditBoxData PasswordBox() {
  EditBoxData data;
  data.input_mode = 2;
  return data;
}
// The result box takes input_mode 1, which the modes test sees as a read-only style, and the input
// box takes 0, which it sees without one.
EditBoxData MultiLineBox(std::uint32_t input_mode) {
  EditBoxData data;
  data.multi_line = 1;
  data.scroll_bars = 2;
  data.input_mode = input_mode;
  return data;
}
// Three items whose values are ten times their one-based number, so item index 1 carries 20 and
// index 2 carries 30.
ComboBoxData AlgorithmList() {
  ComboBoxData data;
  for (std::uint32_t i = 1; i <= 3; ++i) {
    data.item_texts.push_back(Gbk("算法_") + std::to_string(i));
    data.item_values.push_back(i * 10);
  }
  return data;
}

// The tool's input area: the algorithm list, the three edit boxes and a label.
class ComponentsTest : public FormTest {
 protected:
  // Starts the form with the window unit and five components, then loads it. input_events are
  // bound to the input box alone, so a test passes them to see that box's events in Log.
  void StartToolForm(std::vector<EventBinding> input_events = {}) {
    LabelData label;
    label.caption = Gbk("算法：");
    // The edit boxes and the combo box also carry the tab-stop flag, which the modes test expects
    // as the input box's tab-stop style; the label gets visibility and the same extra bit only.
    constexpr std::uint32_t kFocusable = kUnitVisible | kUnitTabStop | 0x10;
    Start({WindowUnit(testing::CaptionedWindow()),
           MakeUnit(kCombo, kComboBoxTypeTag, Gbk("组合框算法"), WriteComboBoxData(AlgorithmList()),
                    244, 11, 160, 22, kFocusable),
           MakeUnit(kPassword, kEditBoxTypeTag, Gbk("编辑框密码"), WriteEditBoxData(PasswordBox()),
                    44, 11, 160, 22, kFocusable),
           MakeUnit(kResult, kEditBoxTypeTag, Gbk("编辑框密文"), WriteEditBoxData(MultiLineBox(1)),
                    44, 114, 360, 60, kFocusable),
           MakeUnit(kInput, kEditBoxTypeTag, Gbk("编辑框原文"), WriteEditBoxData(MultiLineBox(0)),
                    44, 44, 360, 60, kFocusable, std::move(input_events)),
           MakeUnit(kLabel, kLabelTypeTag, Gbk("标签4"), WriteLabelData(label), 209, 10, 36, 22,
                    kUnitVisible | 0x10)});
    Load();
  }
};

// The binding to routine 2 logs each change to the input box, whether the change comes from a
// program write or from typed keys. Typing "ab" logs twice, once per character.
TEST_F(ComponentsTest, EditBoxContentReadsAndWritesAndChangesRaiseEventZero) {
  StartToolForm({{kEditBoxContentChanged, 2}});
  EXPECT_EQ(Read(kInput, 8), 0u) << "an empty box reads as the empty text";
  WriteText(kInput, 8, Gbk("今天下午三点见"));
  EXPECT_EQ(ReadText(kInput, 8), Gbk("今天下午三点见"));
  EXPECT_EQ(platform::GetWindowText(Handle(kInput)), Gbk("今天下午三点见"));
  EXPECT_EQ(Log(), (std::vector<std::string>{"routine 2()"})) << "a written text as a typed one";

  Log().clear();
  platform::SetFocus(Handle(kInput));
  // End moves the caret past the written text, so the typed characters are appended to it, as the
  // next check expects.
  automation_.PressKey(Handle(kInput), platform::kVkEnd);
  automation_.TypeText(Handle(kInput), "ab");
  Pump();
  EXPECT_EQ(ReadText(kInput, 8), Gbk("今天下午三点见") + "ab");
  EXPECT_EQ(Log(), (std::vector<std::string>{"routine 2()", "routine 2()"}));
  Write(kInput, 8, 0);  // a null text writes the empty text
  EXPECT_EQ(Read(kInput, 8), 0u);
  // No heap block may stay live after the reads and writes above.
  EXPECT_EQ(state_.heap.LiveBlocks(), 0);
}

TEST_F(ComponentsTest, EditBoxesTakeTheirModesFromTheirData) {
  StartToolForm();
  auto style = [this](std::uint32_t unit) {
    return static_cast<std::uint32_t>(
        platform::GetWindowLongPtr(Handle(unit), platform::kGwlStyle));
  };
  auto ex_style = [this](std::uint32_t unit) {
    return static_cast<std::uint32_t>(
        platform::GetWindowLongPtr(Handle(unit), platform::kGwlExStyle));
  };
  EXPECT_EQ(platform::GetClassName(Handle(kPassword)), "EDIT");
  EXPECT_NE(style(kPassword) & platform::kEsPassword, 0u);
  EXPECT_EQ(platform::SendMessage(Handle(kPassword), platform::kEmGetPasswordChar, 0, 0), '*');
  EXPECT_NE(style(kResult) & platform::kEsReadOnly, 0u);
  // Masking with three flags and comparing with two checks that the input box is multi-line with a
  // vertical scroll bar and that its read-only bit is clear.
  EXPECT_EQ(style(kInput) & (platform::kEsMultiLine | platform::kWsVScroll | platform::kEsReadOnly),
            platform::kEsMultiLine | platform::kWsVScroll);
  EXPECT_NE(ex_style(kInput) & platform::kWsExClientEdge, 0u) << "sunken border";
  EXPECT_NE(style(kInput) & platform::kWsTabStop, 0u);
  // Property 18 returns the stored input_mode, and property 19 returns the password character as
  // text.
  EXPECT_EQ(Read(kPassword, 18), 2u);
  EXPECT_EQ(ReadText(kPassword, 19), "*");
  EXPECT_EQ(platform::GetAccessibleName(Handle(kInput)), Gbk("编辑框原文"));
}

TEST_F(ComponentsTest, ComboBoxSelectionAndItemValues) {
  StartToolForm();
  // Property 19 of the combo box holds the selected index, and -1 means no selection; GetItemData
  // given -1 also yields -1.
  EXPECT_EQ(static_cast<std::int32_t>(Read(kCombo, 19)), -1) << "nothing selected at start";
  runtime::ArgRecord combo = runtime::ArgRecord::Component(kWindowId, kCombo, kComboBoxTypeTag);
  runtime::ArgRecord item =
      runtime::CallCore(runtime::GetItemData, {combo, runtime::ArgRecord::Int(-1)});
  EXPECT_EQ(item.AsInt(), -1);

  Write(kCombo, 19, 1);
  EXPECT_EQ(Read(kCombo, 19), 1u);
  // Index 1 is the second item, whose value is 2 * 10 from AlgorithmList. Index 3 is past the
  // three items, so it yields -1.
  item = runtime::CallCore(runtime::GetItemData, {combo, runtime::ArgRecord::Int(1)});
  EXPECT_EQ(item.AsInt(), 20) << "the item's value";
  item = runtime::CallCore(runtime::GetItemData, {combo, runtime::ArgRecord::Int(3)});
  EXPECT_EQ(item.AsInt(), -1) << "an index past the items";

  // The user picks another item with the keyboard: the selection follows.
  platform::SetFocus(Handle(kCombo));
  // Down moves the selection from index 1 to 2 once the message pump has run.
  automation_.PressKey(Handle(kCombo), platform::kVkDown);
  Pump();
  EXPECT_EQ(Read(kCombo, 19), 2u);

  // Property 20 hands over a runtime block of the item texts, which ItemTextsFromBlock parses; the
  // test then releases it with runtime::Free.
  auto* texts = reinterpret_cast<void*>(Read(kCombo, 20));
  ASSERT_NE(texts, nullptr);
  std::span<const std::uint8_t> bytes = runtime::BytesView(texts);
  std::optional<std::vector<std::string>> items = ItemTextsFromBlock(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(items->size(), 3u);
  EXPECT_EQ((*items)[2], Gbk("算法_3"));
  runtime::Free(texts);
}

TEST_F(ComponentsTest, CommonPropertiesComeFromTheWindowOrTheStoredValues) {
  StartToolForm();
  // Properties 0 to 2 read back the first three numbers given to MakeUnit (44, 44, 360); property
  // 3 of the combo box gives 22, the last of its four numbers.
  EXPECT_EQ(Read(kInput, 0), 44u);
  EXPECT_EQ(Read(kInput, 1), 44u);
  EXPECT_EQ(Read(kInput, 2), 360u);
  EXPECT_EQ(Read(kCombo, 3), 22u) << "the closed height of a drop-down list";
  Write(kInput, 0, 50);
  Write(kInput, 3, 70);
  EXPECT_EQ(Read(kInput, 0), 50u);
  EXPECT_EQ(Read(kInput, 3), 70u);
  // Property 5 starts at 1 for a visible unit, and writing 0 hides the window.
  EXPECT_EQ(Read(kInput, 5), 1u);
  Write(kInput, 5, 0);
  EXPECT_EQ(Read(kInput, 5), 0u);
  EXPECT_FALSE(platform::IsWindowVisible(Handle(kInput)));
  Write(kInput, 6, 7);  // any non-zero value means true
  EXPECT_EQ(Read(kInput, 6), 1u);
  // A true property 6 leaves the window disabled.
  EXPECT_FALSE(platform::IsWindowEnabled(Handle(kInput)));
  WriteText(kInput, 4, "tag");
  EXPECT_EQ(ReadText(kInput, 4), "tag");

  // A mouse pointer block names a shape; the component shows the platform's cursor for it.
  std::uint8_t hand[4] = {14, 0, 0, 0};
  void* block = runtime::NewBytes(std::span<const std::uint8_t>(hand));
  // The block is freed right after the write and before the cursor is checked, so the write must
  // take what it needs from the block at once.
  Write(kInput, 7, reinterpret_cast<std::uintptr_t>(block));
  runtime::Free(block);
  EXPECT_EQ(platform::GetWindowCursor(Handle(kInput)), platform::LoadCursor(platform::kIdcHand));

  // Without a window: the stored values, and an error for a type's own property.
  platform::DestroyWindow(WindowHandle());
  // Property 2 still answers from the stored value. Property 8 needs the window, so reading it
  // ends with exit code -1 and a message holding kMsgComponentWindowMissing.
  EXPECT_EQ(Read(kResult, 2), 360u);
  EXPECT_EQ(ExitCodeOf([this] { Read(kResult, 8); }), -1);
  EXPECT_NE(boxes_.back().text.find(runtime::kMsgComponentWindowMissing), std::string::npos);
}

TEST_F(ComponentsTest, PropertiesOfAWindowNotInTheSetAreAnError) {
  StartToolForm();
  // The read goes straight to the runtime's read_property with a fixed first argument, and it must
  // end with exit code -1 and a message holding kMsgWindowNotLoaded.
  EXPECT_EQ(ExitCodeOf([] { runtime::Services().read_property(0x52010009, kInput, 8, -1); }), -1);
  EXPECT_NE(boxes_.back().text.find(runtime::kMsgWindowNotLoaded), std::string::npos);
}

TEST_F(ComponentsTest, ValuesAreConvertedByTheirTypeCode) {
  StartToolForm();
  Write(kInput, 17, static_cast<std::uint64_t>(-3));  // a choice: negative becomes 0
  EXPECT_EQ(Read(kInput, 17), 0u);
  Write(kPassword, 13, 5);  // a boolean: non-zero becomes 1
  EXPECT_EQ(Read(kPassword, 13), 1u);
  Write(kInput, 10, 0x0000FF);  // a colour, as it is
  EXPECT_EQ(Read(kInput, 10), 0x0000FFu);
  platform::ColorRef text;
  platform::ColorRef background;
  // The colour written to property 10 shows as the box's text colour, while the background stays
  // 0xFFFFFF.
  platform::GetWindowColors(Handle(kInput), &text, &background);
  EXPECT_EQ(text, 0x0000FFu);
  EXPECT_EQ(background, 0xFFFFFFu);
}

TEST_F(ComponentsTest, FontPartsReadAndWriteOverTheDefaultFont) {
  StartToolForm();
  // Property 15 is the font: the third argument picks one part of it, and without that argument
  // Read returns the whole FontValue.
  EXPECT_EQ(Read(kLabel, 15, 5), 9u) << "the default font is 9 points";
  EXPECT_EQ(Read(kLabel, 15, 1), 0u);
  Write(kLabel, 15, 1, 1);
  Write(kLabel, 15, 12, 5);
  // -900 taken modulo 3600 becomes 2700, which the read of part 0 below checks.
  Write(kLabel, 15, static_cast<std::uint64_t>(-900), 0);
  EXPECT_EQ(Read(kLabel, 15, 1), 1u);
  EXPECT_EQ(Read(kLabel, 15, 5), 12u);
  EXPECT_EQ(Read(kLabel, 15, 0), 2700u) << "the angle is taken modulo 3600";
  platform::LogFont font;
  ASSERT_TRUE(platform::GetFontInfo(platform::GetWindowFont(Handle(kLabel)), &font));
  // Size 12 and part 1 set to 1 show on the created font as height -16 and weight 700.
  EXPECT_EQ(font.height, -16);
  EXPECT_EQ(font.weight, 700);

  std::string too_long(40, 'x');
  // A 40-byte face name is over the 31-byte limit, so the write is refused and the default face
  // stays.
  Write(kLabel, 15, reinterpret_cast<std::uintptr_t>(too_long.c_str()), 6);
  auto* face = reinterpret_cast<char*>(Read(kLabel, 15, 6));
  EXPECT_EQ(runtime::TextView(face), Gbk("宋体")) << "a face name over 31 bytes is refused";
  runtime::Free(face);

  // Reading property 15 without a part gives a runtime block laid out as FontValue, which the test
  // then frees.
  auto* whole = reinterpret_cast<FontValue*>(Read(kLabel, 15));
  EXPECT_EQ(whole->size, 12);
  EXPECT_EQ(std::string(whole->face_name), Gbk("宋体"));
  runtime::Free(whole);
}

TEST_F(ComponentsTest, LabelAndWindowCaptions) {
  StartToolForm();
  EXPECT_EQ(ReadText(kLabel, 8), Gbk("算法："));
  WriteText(kLabel, 8, Gbk("密码："));
  EXPECT_EQ(platform::GetWindowText(Handle(kLabel)), Gbk("密码："));
  EXPECT_EQ(platform::GetControlKind(Handle(kLabel)), platform::ControlKind::kStatic);
  // Unit 0 addresses the window itself: its property 8 is the caption, and writing it changes the
  // window text.
  EXPECT_EQ(ReadText(0, 8), "Quillan");
  WriteText(0, 8, "Quillan 2");
  EXPECT_EQ(platform::GetWindowText(WindowHandle()), "Quillan 2");
}

TEST_F(ComponentsTest, AChangeThatNeedsANewComponentKeepsItsPlaceStateAndFocus) {
  StartToolForm();
  WriteText(kPassword, 8, "secret");
  platform::Hwnd old = Handle(kPassword);
  // Records the old box's next sibling and control id, and gives it focus, so that the checks
  // after re-creation can compare against them.
  platform::Hwnd next = platform::GetWindow(old, platform::kGwHwndNext);
  auto id = platform::GetWindowLongPtr(old, platform::kGwlpId);
  platform::SetFocus(old);

  Write(kPassword, 18, 0);  // the input mode: the box is made anew as a normal one
  platform::Hwnd fresh = Handle(kPassword);
  EXPECT_NE(fresh, old);
  // The old handle is destroyed, yet the new box keeps the same place among its siblings, the id,
  // focus, text and accessible name; it loses the password style.
  EXPECT_FALSE(platform::IsWindow(old));
  EXPECT_EQ(platform::GetWindow(fresh, platform::kGwHwndNext), next);
  EXPECT_EQ(platform::GetWindowLongPtr(fresh, platform::kGwlpId), id);
  EXPECT_EQ(platform::GetFocus(), fresh);
  EXPECT_EQ(ReadText(kPassword, 8), "secret");
  EXPECT_EQ(platform::GetWindowLongPtr(fresh, platform::kGwlStyle) & platform::kEsPassword, 0);
  EXPECT_EQ(platform::GetAccessibleName(fresh), Gbk("编辑框密码"));
}

TEST_F(ComponentsTest, ComponentDataComesBackAsItWasStored) {
  StartToolForm();
  auto data_of = [this](std::uint32_t unit) {
    // WindowObject gives the object registered under kWindowId and the unit, cast to Component so
    // that GetData can be called.
    return static_cast<Component*>(Forms().WindowObject(kWindowId, unit))->GetData();
  };
  EXPECT_EQ(data_of(kPassword), WriteEditBoxData(PasswordBox()));
  EXPECT_EQ(data_of(kResult), WriteEditBoxData(MultiLineBox(1)));
  EXPECT_EQ(data_of(kCombo), WriteComboBoxData(AlgorithmList()));
  WriteText(kInput, 8, "typed");
  // After a content write, the input box's data carries the new content and not the empty content
  // it was created with.
  std::optional<EditBoxData> input = ReadEditBoxData(data_of(kInput));
  ASSERT_TRUE(input.has_value());
  EXPECT_EQ(input->content, "typed");
}

// The core library's four component types as the runtime finds them by type tag: names,
// type flags, property tables (the eight common properties, then the type's own) and the
// operations of their interface functions; the library's other types are empty.
TEST_F(ComponentsTest, CoreTypesAreFoundByTagWithTheirNamesFlagsAndPropertyTypes) {
  // Only the window unit is needed, because the checks read the runtime's type table and not the
  // form.
  Start({WindowUnit(testing::CaptionedWindow())});
  // These are the type codes of the eight common properties that all four types share, in property
  // order; each type's own codes are appended after them.
  const std::vector<std::uint16_t> common = {1001, 1001, 1001, 1001, 1005, 1003, 1003, 1011};
  const struct {
    std::uint32_t tag;
    const char* name;
    const char* english;
    std::uint32_t flags;
    std::vector<std::uint16_t> own;  // properties 8 and on
    // Whether the type's interface function answers kOpEditBoxExtra; in this table only the edit
    // box does.
    bool claims_keys;
  } kTypes[] = {
      {0x00010001, "窗口", "window", 0x800000D0,
       {1005, 1006, 1017, 1009, 1006, 1012, 1006, 1003, 1003, 1003, 1006, 1003,
        1010, 1003, 1003, 1003, 1016, 1001, 1003, 1003, 1006, 1003, 1003, 1005},
       false},
      {0x00010005, "编辑框", "EditBox", 0x80000040,
       {1005, 1006, 1014, 1017, 1013, 1003, 1001, 1003, 1006, 1006, 1006,
        1005, 1006, 1006, 1001, 1001, 1001, 1001, 1005, 1018, 1020},
       true},
      {0x0001000A, "标签", "Label", 0x84012040,
       {1005, 1006, 1006, 1001, 1015, 1015, 1015, 1013, 1014, 1017, 1009,
        1006, 1006, 1015, 1015, 1015, 1006, 1003, 1006, 1018, 1020},
       false},
      {0x0001000E, "组合框", "ComboBox", 0x80000240,
       {1006, 1005, 1001, 1001, 1001, 1005, 1003, 1001, 1014, 1017, 1013, 1001, 1024,
        1024, 1018, 1020, 1003},
       false},
  };
  for (const auto& t : kTypes) {
    SCOPED_TRACE(Hex(t.tag));
    const runtime::DataTypeEntry* type = runtime::FindDataType(t.tag);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(std::string(type->name), Gbk(t.name));
    EXPECT_STREQ(type->english_name, t.english);
    EXPECT_EQ(type->flags, t.flags);
    // The expected list is common followed by own, so property_count must be 8 plus the own count:
    // 8 + 24 = 32 for the window.
    std::vector<std::uint16_t> codes = common;
    codes.insert(codes.end(), t.own.begin(), t.own.end());
    ASSERT_EQ(type->property_count, static_cast<std::int32_t>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      EXPECT_EQ(type->properties[i].type, codes[i]) << "property " << i;
    }
    ASSERT_NE(type->interface_function, nullptr);
    // Each of the four types must answer all four of these operations with a non-null function.
    for (std::int32_t op : {kOpCreate, kOpSetProperty, kOpGetData, kOpGetProperty}) {
      EXPECT_NE(type->interface_function(op), nullptr) << "operation " << op;
    }
    EXPECT_EQ(type->interface_function(kOpEditBoxExtra) != nullptr, t.claims_keys);
  }
  // The library's table has 51 types; those this program does not use are all zero.
  int used = 0;
  // Tags are 0x00010000 plus a number from 1 to 51. An entry with a name counts as used; any other
  // entry must have zero flags, no properties and no interface function.
  for (std::uint32_t number = 1; number <= 51; ++number) {
    const runtime::DataTypeEntry* type = runtime::FindDataType(0x00010000 | number);
    ASSERT_NE(type, nullptr) << number;
    if (type->name != nullptr) {
      ++used;
      continue;
    }
    EXPECT_EQ(type->flags, 0u) << number;
    EXPECT_EQ(type->property_count, 0) << number;
    EXPECT_EQ(type->interface_function, nullptr) << number;
  }
  // The four named types in kTypes must be the only used entries.
  EXPECT_EQ(used, 4);
  // 0x34 is 52, one past the last number in the loop, so FindDataType must return null for it.
  EXPECT_EQ(runtime::FindDataType(0x00010034), nullptr) << "past the table";
}

}  // namespace
}  // namespace quillan::ui
