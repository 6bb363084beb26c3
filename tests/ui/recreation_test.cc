// Making things anew: a window created again while it is open, and a component re-created
// after a property write, by the flags of its type (never re-created, a container whose
// children move along, a tabbed container that keeps its page, a parent that lays out again).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_class.h"
#include "runtime/startup.h"
#include "ui/component_interface.h"
#include "ui/form_fixture.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::kWindowId;
using testing::Log;
using testing::ProbeUnit;
using testing::WindowUnit;

// A container type of a library of the test's own (library 2, tag 0x00020001), whose flags a
// test sets: its components log what the framework does to them, with an instance number
// ("16010001/2" is the second component made for that unit), answer the tab control's page
// messages, and ask to be created anew whenever property 8 is written.
constexpr std::uint32_t kContainerTag = 0x00020001;

std::map<std::uint32_t, int>& Instances() {
  static std::map<std::uint32_t, int> instances;
  return instances;
}

class ContainerProbe final : public Component {
 public:
  static ContainerProbe* Create(const CreateParams& params) {
    auto* probe = new ContainerProbe(params);
    Log().push_back("create " + probe->name_);
    return probe;
  }
  bool SetProperty(int index, const PropertyValue& value) override {
    if (index != 0) return false;
    value_ = static_cast<std::uint8_t>(value.number);
    return true;
  }
  bool GetProperty(int index, PropertyValue* value) override {
    if (index != 0) return false;
    *value = PropertyValue::Number(value_);
    return true;
  }
  // The value written is the state that a new component is made from.
  std::vector<std::uint8_t> GetData() override { return {value_}; }

 private:
  explicit ContainerProbe(const CreateParams& params)
      : Component(params.window_id, params.unit_id),
        name_(testing::Hex(params.unit_id) + "/" + std::to_string(++Instances()[params.unit_id])),
        value_(params.data.empty() ? 0 : params.data[0]) {
    platform::WindowClass probe_class;
    if (!platform::GetClassInfo("QuillanContainerProbe", &probe_class)) {
      probe_class.class_name = "QuillanContainerProbe";
      probe_class.window_proc = platform::DefWindowProc;
      platform::RegisterClass(probe_class);
    }
    Attach(platform::CreateWindowEx(0, "QuillanContainerProbe", "",
                                    platform::kWsChild | params.extra_style, params.left,
                                    params.top, params.width, params.height, params.parent,
                                    params.control_id));
  }
  std::optional<platform::LResult> HandleMessage(std::uint32_t message, platform::WParam wparam,
                                                 platform::LParam lparam) override {
    switch (message) {
      case kMsgComponentReady:
      case kMsgWindowShown:
      case kMsgResize:
        Log().push_back("msg " + testing::Hex(message) + " " + name_);
        break;
      case platform::kWmDestroy:
        Log().push_back("destroy " + name_);
        break;
      case kMsgGetCurrentPage:
        return page_;
      case kMsgSetCurrentPage:
        page_ = static_cast<int>(wparam);
        Log().push_back("page " + name_ + " " + std::to_string(page_));
        return 0;
      default:
        break;
    }
    return Component::HandleMessage(message, wparam, lparam);
  }

  std::string name_;
  std::uint8_t value_;
  int page_ = -1;
};

class RecreationTest : public FormTest {
 protected:
  RecreationTest() {
    Instances().clear();
    // Eight common properties and an integer of its own.
    for (int i = 0; i < 9; ++i) container_properties_[i].type = i == 4 ? 1005 : 1001;
    container_type_.name = "container";
    container_type_.property_count = 9;
    container_type_.properties = container_properties_;
    container_type_.interface_function = &ComponentInterface<ContainerProbe>;
    container_library_.data_type_count = 1;
    container_library_.data_types = &container_type_;
    libraries_[1] = &container_library_;
  }

  runtime::PropertyEntry container_properties_[9];
  runtime::DataTypeEntry container_type_;
  runtime::LibraryRecord container_library_;
};

// What the running loop does on each idle pass, counted.
struct IdleScript {
  RecreationTest* test = nullptr;
  WindowFormSet* forms = nullptr;
  int passes = 0;
  bool recreated = false;
};

TEST_F(RecreationTest, CreatingTheOnlyOpenWindowAgainKeepsTheLoopRunning) {
  Start({WindowUnit(testing::CaptionedWindow(), {{2, 1}}), ProbeUnit(0x16010001)});
  Load();
  // Inside the running loop: the first idle pass makes the window anew (as a program does
  // from an event handler), a later one closes the new window.
  IdleScript script{this, &Forms()};
  runtime::AddIdleCallback(
      state_.runtime_window,
      [](void* data) {
        auto* script = static_cast<IdleScript*>(data);
        ++script->passes;
        platform::Hwnd window = script->forms->ComponentHandle(kWindowId, 0);
        if (!script->recreated) {
          script->recreated = true;
          ASSERT_TRUE(script->forms->CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
          // Something for the loop to handle, so that it idles once more.
          platform::PostMessage(script->forms->ComponentHandle(kWindowId, 0), platform::kWmNull, 0,
                                0);
        } else if (platform::IsWindow(window)) {
          platform::PostMessage(window, platform::kWmClose, 0, 0);
        }
      },
      &script);
  runtime::RunMessageLoop();
  EXPECT_TRUE(script.recreated);
  EXPECT_FALSE(Forms().AnyWindowOpen()) << "the loop ended only when the new window closed";
  EXPECT_GE(script.passes, 2);
  // Event 2 of the old window and of the new one.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "routine 1()"), 2);
}

TEST_F(RecreationTest, AWindowThatCannotBeMadeAnewEndsTheLoopItWasKeepingAlive) {
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001)});
  Load();
  state_.loop_started = true;
  testing::Probe().fail_creation = true;
  EXPECT_FALSE(Forms().CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
  EXPECT_FALSE(Forms().AnyWindowOpen());
  platform::Message message;
  EXPECT_TRUE(platform::PeekMessage(&message, platform::kNullHwnd, platform::kWmQuit,
                                    platform::kWmQuit, platform::kPmRemove))
      << "no window is left, so the loop ends";
}

// A property write that needs a new component, by the type's flags, as the messages the
// components see: the new one is made, told it is ready and shown; a container's children
// move into it, a tabbed container's current page is carried over, the parent lays out its
// components again where the type asks for it; then the old one goes. A type that is never
// re-created keeps its component.
TEST_F(RecreationTest, ATypesFlagsDecideHowItsComponentIsMadeAnew) {
  constexpr std::uint32_t kContainer = 0x16010001;  // holds two probes
  constexpr std::uint32_t kLone = 0x16010005;       // holds nothing
  auto container_unit = [](std::uint32_t id) {
    return testing::MakeUnit(id, kContainerTag, "container" + testing::Hex(id), {7}, 5, 5, 200,
                             100, kUnitVisible | kUnitTabStop);
  };
  Start({WindowUnit(testing::CaptionedWindow()), container_unit(kContainer),
         ProbeUnit(0x16010002, kUnitVisible | kUnitTabStop, {}, kContainer),
         ProbeUnit(0x16010003, kUnitTabStop, {}, kContainer), ProbeUnit(0x16010004),
         container_unit(kLone)});
  Load();
  const platform::Hwnd first_child = Handle(0x16010002);
  const platform::Hwnd second_child = Handle(0x16010003);

  using Entries = std::vector<std::string>;
  const struct {
    const char* what;
    std::uint32_t flags;
    std::uint32_t unit;
    Entries messages;
  } kCases[] = {
      {"plain", 0x40, kLone,
       {"create 16010005/2", "msg 806F 16010005/2", "msg 8076 16010005/2",
        "destroy 16010005/1"}},
      {"never re-created", 0x50, kLone, {}},
      {"the parent lays out again", 0x100040, kLone,
       {"create 16010005/3", "msg 806F 16010005/3", "msg 8076 16010005/3",
        "msg 8003 16010001/1", "msg 8003 16010004", "msg 8003 16010005/2",
        "msg 8003 16010005/3", "destroy 16010005/2"}},
      {"container", 0xC0, kContainer,
       {"create 16010001/2", "msg 806F 16010001/2", "msg 8076 16010001/2",
        "destroy 16010001/1"}},
      {"tabbed container", 0x1C0, kContainer,
       {"create 16010001/3", "msg 806F 16010001/3", "msg 8076 16010001/3",
        "page 16010001/3 1", "destroy 16010001/2"}},
      {"never re-created, though a container", 0x1D0, kContainer, {}},
      {"everything", 0x1001C0, kContainer,
       {"create 16010001/4", "msg 806F 16010001/4", "msg 8076 16010001/4",
        "msg 8003 16010001/3", "msg 8003 16010001/4", "msg 8003 16010004",
        "msg 8003 16010005/3", "page 16010001/4 1", "destroy 16010001/3"}},
  };
  std::uint8_t value = 10;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    container_type_.flags = c.flags;
    const platform::Hwnd old = Handle(c.unit);
    // The user is on the second page.
    platform::SendMessage(old, kMsgSetCurrentPage, 1, 0);
    Log().clear();
    Write(c.unit, 8, ++value);
    EXPECT_EQ(Log(), c.messages);
    EXPECT_EQ(Read(c.unit, 8), value) << "the state goes over through the component data";
    const platform::Hwnd now = Handle(c.unit);
    const bool recreated = !c.messages.empty();
    EXPECT_EQ(now != old, recreated);
    EXPECT_EQ(platform::IsWindow(old), !recreated);
    EXPECT_EQ(platform::SendMessage(now, kMsgGetCurrentPage, 0, 0),
              !recreated || (c.flags & 0x100) != 0 ? 1 : -1);
    EXPECT_TRUE(platform::IsWindowVisible(now));
    EXPECT_EQ(platform::GetWindowLongPtr(now, platform::kGwlStyle) & platform::kWsTabStop,
              platform::kWsTabStop);
    if (c.unit == kContainer) {
      // The children are the same windows, in the new container, in their order, each as
      // visible as it was.
      EXPECT_EQ(Handle(0x16010002), first_child);
      EXPECT_EQ(platform::GetParent(first_child), now);
      EXPECT_EQ(platform::GetWindow(now, platform::kGwChild), first_child);
      EXPECT_EQ(platform::GetWindow(first_child, platform::kGwHwndNext), second_child);
      EXPECT_TRUE(platform::IsWindowVisible(first_child));
      EXPECT_FALSE(platform::IsWindowVisible(second_child));
    }
  }
}

}  // namespace
}  // namespace quillan::ui
