// Runtime services that reach the window framework from outside a unit: the property of a
// component object named by its data type (system services 4 and 5), and the errors of an
// event request that names a window or component the form set does not have.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/service_table.h"
#include "runtime/values.h"
#include "ui/event_record.h"
#include "ui/form_fixture.h"
#include "ui/resource/combo_box_data.h"
#include "ui/resource/edit_box_data.h"
#include "ui/resource/label_data.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::Gbk;
using testing::Hex;
using testing::kWindowId;
using testing::MakeUnit;
using testing::ProbeUnit;
using testing::WindowUnit;

constexpr std::uint32_t kEditBox = 0x16010001;
constexpr std::uint32_t kLabel = 0x16010002;
constexpr std::uint32_t kCombo = 0x16010003;

class RuntimeServicesTest : public FormTest {
 protected:
  void StartForm() {
    LabelData label;
    label.caption = "label";
    ComboBoxData combo;
    combo.item_texts = {"a", "b", "c"};
    combo.item_values = {1, 2, 3};
    Start({WindowUnit(testing::CaptionedWindow(), {{0, 1}}),
           MakeUnit(kEditBox, kEditBoxTypeTag, "box", WriteEditBoxData(EditBoxData()), 10, 10, 100,
                    20, kUnitVisible | kUnitTabStop),
           MakeUnit(kLabel, kLabelTypeTag, "label", WriteLabelData(label), 10, 40, 100, 20),
           MakeUnit(kCombo, kComboBoxTypeTag, "combo", WriteComboBoxData(combo), 10, 70, 100, 20,
                    kUnitVisible | kUnitTabStop),
           ProbeUnit(0x16010004, kUnitVisible, {{0, 1}})});
    Load();
  }
  void* ObjectOf(std::uint32_t unit) { return Forms().WindowObject(kWindowId, unit); }
  static std::intptr_t System(std::int32_t number, std::intptr_t a1, std::intptr_t a2,
                              std::intptr_t a3, std::intptr_t a4 = 0) {
    return runtime::Services().system_service(number, a1, a2, a3, a4);
  }
};

// Service 4 reads a property of a component object, service 5 writes one; the data type's
// property table decides the conversion of the value as for a unit's property, and a text
// read is a new block for the caller.
TEST_F(RuntimeServicesTest, ObjectPropertiesReadAndWriteThroughTheirDataType) {
  StartForm();
  enum Kind { kNumber, kText };
  const struct {
    const char* what;
    std::uint32_t tag;
    std::uint32_t unit;
    std::int32_t property;
    Kind kind;
    std::int64_t number;  // written (kNumber)
    const char* text;     // written (kText)
    std::int64_t read_number;
    const char* read_text;
  } kCases[] = {
      {"edit box content", kEditBoxTypeTag, kEditBox, 8, kText, 0, "typed", 0, "typed"},
      {"edit box alignment, a choice", kEditBoxTypeTag, kEditBox, 17, kNumber, -3, nullptr, 0,
       nullptr},
      {"edit box alignment", kEditBoxTypeTag, kEditBox, 17, kNumber, 2, nullptr, 2, nullptr},
      {"edit box hidden selection, a boolean", kEditBoxTypeTag, kEditBox, 13, kNumber, 5, nullptr, 1,
       nullptr},
      {"edit box text colour", kEditBoxTypeTag, kEditBox, 10, kNumber, 0x0000FF, nullptr, 0x0000FF,
       nullptr},
      {"edit box maximum length", kEditBoxTypeTag, kEditBox, 14, kNumber, 12, nullptr, 12, nullptr},
      {"label caption", kLabelTypeTag, kLabel, 8, kText, 0, "caption", 0, "caption"},
      {"combo box selection", kComboBoxTypeTag, kCombo, 19, kNumber, 1, nullptr, 1, nullptr},
      {"window caption", kWindowTypeTag, 0, 8, kText, 0, "title", 0, "title"},
      {"window Escape option", kWindowTypeTag, 0, 22, kNumber, 9, nullptr, 1, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    void* object = ObjectOf(c.unit);
    ASSERT_NE(object, nullptr);
    const auto tag = static_cast<std::intptr_t>(c.tag);
    const auto pointer = reinterpret_cast<std::intptr_t>(object);
    if (c.kind == kText) {
      System(runtime::kSysWriteObjectProperty, tag, pointer, c.property,
             reinterpret_cast<std::intptr_t>(c.text));
      auto* read = reinterpret_cast<char*>(
          System(runtime::kSysReadObjectProperty, tag, pointer, c.property));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(std::string(runtime::TextView(read)), c.read_text);
      EXPECT_NE(read, c.text);
      runtime::Free(read);
      EXPECT_EQ(platform::GetWindowText(Handle(c.unit)), c.read_text) << "the window shows it";
    } else {
      System(runtime::kSysWriteObjectProperty, tag, pointer, c.property,
             static_cast<std::intptr_t>(c.number));
      EXPECT_EQ(System(runtime::kSysReadObjectProperty, tag, pointer, c.property), c.read_number);
      // The same property read through its unit agrees.
      EXPECT_EQ(static_cast<std::int64_t>(Read(c.unit, c.property)), c.read_number);
    }
  }
  EXPECT_EQ(state_.heap.LiveBlocks(), 0);

  // The services handle a type's own properties only: the common ones belong to a unit. A
  // missing object, a property past the type's and a tag that names no type change nothing.
  const auto box = reinterpret_cast<std::intptr_t>(ObjectOf(kEditBox));
  System(runtime::kSysWriteObjectProperty, kEditBoxTypeTag, box, 2, 300);
  EXPECT_EQ(Read(kEditBox, 2), 100u);
  EXPECT_EQ(System(runtime::kSysReadObjectProperty, kEditBoxTypeTag, box, 2), 0);
  EXPECT_EQ(System(runtime::kSysReadObjectProperty, kEditBoxTypeTag, 0, 8), 0);
  EXPECT_EQ(System(runtime::kSysReadObjectProperty, kEditBoxTypeTag, box, 29), 0);
  EXPECT_EQ(System(runtime::kSysReadObjectProperty, 0x00010009, box, 8), 0);
  System(runtime::kSysWriteObjectProperty, kEditBoxTypeTag, 0, 8, 0);
}

// An event request names its window and component by id; one the form set does not have is a
// runtime error (code 0) that ends the program, with the message that says which was missing.
// Each case ends its program, so each runs in a runtime of its own.
struct EventErrorCase {
  std::int32_t request;  // typed or not
  std::uint32_t window;
  std::uint32_t unit;
  const char* message;  // null: the event is raised
};

class EventErrorTest : public RuntimeServicesTest,
                       public ::testing::WithParamInterface<EventErrorCase> {};

TEST_P(EventErrorTest, AWindowOrComponentNotInTheSetIsARuntimeError) {
  const EventErrorCase& c = GetParam();
  StartForm();
  testing::Log().clear();
  EventRecord record;
  record.window_id = c.window;
  record.unit_id = c.unit;
  record.event = 0;
  TypedEventRecord typed;
  typed.window_id = c.window;
  typed.unit_id = c.unit;
  typed.event = 0;
  const std::intptr_t argument = c.request == runtime::kRequestRaiseEvent
                                     ? reinterpret_cast<std::intptr_t>(&record)
                                     : reinterpret_cast<std::intptr_t>(&typed);
  if (c.message == nullptr) {
    EXPECT_EQ(runtime::RuntimeCallbackEntry(c.request, argument, 0), 1);
    EXPECT_EQ(testing::Log(), (std::vector<std::string>{"routine 1()"}));
    return;
  }
  EXPECT_EQ(ExitCodeOf([&] { runtime::RuntimeCallbackEntry(c.request, argument, 0); }), -1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Gbk("运行时出错!\r\n\r\n错误信息：") + Gbk(c.message) + "\r\n");
  EXPECT_EQ(boxes_[0].caption, Gbk("错误"));
  EXPECT_EQ(boxes_[0].style, 0x10u);
  EXPECT_TRUE(testing::Log().empty()) << "no handler ran";
}

constexpr char kWindowMissing[] = "未找到引发事件的窗口";
constexpr char kComponentMissing[] = "未找到引发事件的窗口组件";
INSTANTIATE_TEST_SUITE_P(
    Requests, EventErrorTest,
    ::testing::Values(
        EventErrorCase{runtime::kRequestRaiseEvent, 0x52010009, 0, kWindowMissing},
        EventErrorCase{runtime::kRequestRaiseEvent, 0x52010009, 0x16010004, kWindowMissing},
        EventErrorCase{runtime::kRequestRaiseTypedEvent, 0x52010009, 0x16010004, kWindowMissing},
        EventErrorCase{runtime::kRequestRaiseTypedEvent, 0, 0, kWindowMissing},
        EventErrorCase{runtime::kRequestRaiseEvent, kWindowId, 0x16010009, kComponentMissing},
        EventErrorCase{runtime::kRequestRaiseTypedEvent, kWindowId, 0x16010009,
                       kComponentMissing},
        // What the set has: the window's and the component's handlers run.
        EventErrorCase{runtime::kRequestRaiseEvent, kWindowId, 0, nullptr},
        EventErrorCase{runtime::kRequestRaiseTypedEvent, kWindowId, 0x16010004, nullptr}));

}  // namespace
}  // namespace quillan::ui
