// Test support for the window framework: a runtime brought up per test with the core library's
// component types and a probe library, a form resource built from units in the test, the
// headless back end for input, and event routines that log their calls.
//
// The probe library (library 3, like the extended UI library) has one data type, the probe
// (tag 0x00030001), whose components log the messages the framework sends them and whose
// type flags a test sets, so that creation order, control ids, events and the keyboard rules
// can be watched from outside.
#ifndef QUILLAN_TESTS_UI_FORM_FIXTURE_H_
#define QUILLAN_TESTS_UI_FORM_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/automation.h"
#include "platform/platform.h"
#include "runtime/core_library.h"
#include "runtime/errors.h"
#include "runtime/heap.h"
#include "runtime/program_record.h"
#include "runtime/runtime_fixture.h"
#include "runtime/service_table.h"
#include "runtime/startup.h"
#include "runtime/values.h"
#include "ui/component.h"
#include "ui/component_interface.h"
#include "ui/core_types.h"
#include "ui/resource/combo_box_data.h"
#include "ui/resource/edit_box_data.h"
#include "ui/resource/form_resource.h"
#include "ui/resource/label_data.h"
#include "ui/resource/window_data.h"
#include "ui/window_form_set.h"

namespace quillan::ui::testing {

using runtime::testing::Gbk;

// Start gives its single window this id; tests that need more windows add an offset to it and
// build the resource themselves.
inline constexpr std::uint32_t kWindowId = 0x52010001;
// WindowUnit gives the window's own unit this id, yet WindowHandle and the tests reach that unit
// as unit 0.
inline constexpr std::uint32_t kWindowUnitId = 0x06010000;
inline constexpr std::uint32_t kProbeTag = 0x00030001;

// What the test saw: creations, messages to probes, event routine calls.
inline std::vector<std::string>& Log() {
  // A function-local static shared by every test; the FormTest constructor clears it, so each test
  // sees only its own entries.
  static std::vector<std::string> log;
  return log;
}

// Upper-case hex with no prefix or leading zeros, so 0x16010001 gives "16010001"; 16 bytes hold
// the eight digits of any 32-bit value and the terminator.
inline std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%X", value);
  return text;
}

// The probe type's flags and behaviour, set by a test before it creates a window.
struct ProbeSettings {
  // StartWith copies flags into the probe's type entry, so a test must set them before it starts
  // the runtime. The constructor resets all of these settings for each test.
  std::uint32_t flags = 0x40;
  bool fail_creation = false;
  bool acts_on_enter = false;
  bool recreate_on_write = false;
  bool pre_translates_keys = false;
};
inline ProbeSettings& Probe() {
  static ProbeSettings settings;
  return settings;
}

class ProbeComponent final : public Component {
 public:
  static ProbeComponent* Create(const CreateParams& params) {
    Log().push_back("create " + Hex(params.unit_id) + " id " + std::to_string(params.control_id));
    // The creation is logged before the failure check, so a failed creation still shows in the
    // log; nullptr is how the failure is reported.
    if (Probe().fail_creation) return nullptr;
    auto* probe = new ProbeComponent(params);
    return probe;
  }
  bool SetProperty(int index, const PropertyValue& value) override {
    // Only property 0 is stored; any index returns the recreate_on_write setting.
    if (index == 0) value_ = value.number;
    return Probe().recreate_on_write;
  }
  bool GetProperty(int index, PropertyValue* value) override {
    // Only property 0 is readable; every other index reports false and leaves value untouched.
    if (index != 0) return false;
    *value = PropertyValue::Number(value_);
    return true;
  }
  // The data is the same three bytes whatever the probe's state.
  std::vector<std::uint8_t> GetData() override { return {1, 2, 3}; }
  bool ActOnEnter() override {
    // With acts_on_enter off the probe declines Enter and logs nothing.
    if (!Probe().acts_on_enter) return false;
    Log().push_back("enter " + Hex(unit_id()));
    return true;
  }
  // Lets a test raise one of the probe's events.
  bool Raise(std::int32_t event, std::initializer_list<std::int32_t> args) {
    return RaiseEvent(event, args);
  }

 private:
  explicit ProbeComponent(const CreateParams& params)
      : Component(params.window_id, params.unit_id) {
    platform::WindowClass probe_class;
    // The class is registered only when the lookup fails, so later probes reuse it. DefWindowProc
    // gives the window no behaviour of its own; what the test watches comes through HandleMessage.
    if (!platform::GetClassInfo("QuillanProbe", &probe_class)) {
      probe_class.class_name = "QuillanProbe";
      probe_class.window_proc = platform::DefWindowProc;
      platform::RegisterClass(probe_class);
    }
    // The style is a child window plus whatever extra style the framework passes, and control_id
    // becomes the window's id, which the creation log also records.
    Attach(platform::CreateWindowEx(0, "QuillanProbe", "", platform::kWsChild | params.extra_style,
                                    params.left, params.top, params.width, params.height,
                                    params.parent, params.control_id));
  }
  std::optional<platform::LResult> HandleMessage(std::uint32_t message, platform::WParam wparam,
                                                 platform::LParam lparam) override {
    // Only these three messages are logged; every message, logged or not, still goes to the base
    // class.
    if (message == kMsgComponentReady || message == kMsgWindowShown || message == kMsgResize) {
      Log().push_back("msg " + Hex(message) + " " + Hex(unit_id()));
    }
    return Component::HandleMessage(message, wparam, lparam);
  }

  std::int64_t value_ = 0;
};

inline void* ProbeInterface(std::int32_t number) {
  if (number == kOpPreTranslate) {
    // The unary plus turns the capture-free lambda into a plain function pointer, which can be
    // cast to void*. It claims a message only when pre_translates_keys is set and the message is a
    // key-down, logging the unit and the key code.
    return reinterpret_cast<void*>(+[](void* object, const platform::Message& message) {
      if (!Probe().pre_translates_keys || message.message != platform::kWmKeyDown) return false;
      Log().push_back("pre-translate " + Hex(AsComponent(object)->unit_id()) + " key " +
                      std::to_string(message.wparam));
      return true;
    });
  }
  // Every other operation number is answered by the generic component interface for
  // ProbeComponent.
  return ComponentInterface<ProbeComponent>(number);
}

// Event routines: routine i logs its calls and then runs Hook(i) when set.
inline std::function<void(runtime::EventCall*)>& Hook(int i) {
  // Four hooks, one per logging routine; i is not checked and must be 0 to 3.
  static std::function<void(runtime::EventCall*)> hooks[4];
  return hooks[i];
}
template <int kIndex>
void LoggingRoutine(runtime::EventCall* call) {
  // A call with arguments 3 and 5 to routine 1 logs "routine 1(3,5)", one with none "routine 1()";
  // the hook runs only after the entry is written.
  std::string entry = "routine " + std::to_string(kIndex) + "(";
  for (int i = 0; i < call->count; ++i) {
    entry += (i > 0 ? "," : "") + std::to_string(call->args[i].AsInt());
  }
  Log().push_back(entry + ")");
  if (Hook(kIndex)) Hook(kIndex)(call);
}
// Routine i sits at index i; the constructor points the program at this table with a count of 4.
inline const runtime::CompiledRoutine kRoutines[] = {
    reinterpret_cast<runtime::CompiledRoutine>(&LoggingRoutine<0>),
    reinterpret_cast<runtime::CompiledRoutine>(&LoggingRoutine<1>),
    reinterpret_cast<runtime::CompiledRoutine>(&LoggingRoutine<2>),
    reinterpret_cast<runtime::CompiledRoutine>(&LoggingRoutine<3>),
};

// Units of a test form.
inline Unit MakeUnit(std::uint32_t id, std::uint32_t tag, std::string name,
                     std::vector<std::uint8_t> data, int left, int top, int width, int height,
                     std::uint32_t flags = kUnitVisible, std::vector<EventBinding> events = {}) {
  ComponentUnit unit;
  unit.type_tag = tag;
  unit.name = std::move(name);
  unit.left = left;
  unit.top = top;
  unit.width = width;
  unit.height = height;
  unit.flags = flags;
  unit.events = std::move(events);
  unit.component_data = std::move(data);
  return Unit{id, unit};
}

inline Unit WindowUnit(const WindowData& data, std::vector<EventBinding> events = {},
                       std::uint32_t flags = kUnitVisible) {
  // The window unit has no name, sits at 50,50 with size 418 by 256, and carries the serialised
  // WindowData.
  return MakeUnit(kWindowUnitId, kWindowTypeTag, "", WriteWindowData(data), 50, 50, 418, 256, flags,
                  std::move(events));
}

inline Unit ProbeUnit(std::uint32_t id, std::uint32_t flags = kUnitVisible | kUnitTabStop,
                      std::vector<EventBinding> events = {}, std::uint32_t container = 0) {
  // Probe units carry no component data and are named "probe" plus the hex id; the container is
  // set after MakeUnit because MakeUnit has no parameter for it.
  Unit unit =
      MakeUnit(id, kProbeTag, "probe" + Hex(id), {}, 10, 10, 50, 20, flags, std::move(events));
  unit.component()->container = container;
  return unit;
}

inline WindowData CaptionedWindow(std::string caption = "Quillan") {
  WindowData data;
  data.caption = std::move(caption);
  return data;
}

class FormTest : public runtime::testing::RuntimeTest {
 protected:
  // Members are built in declaration order, so the headless automation is installed before the
  // core library record is made.
  FormTest()
      : automation_(platform::headless::Automation::Install()),
        core_(runtime::CoreLibraryRecord(CoreDataTypes())) {
    Log().clear();
    Probe() = ProbeSettings();
    for (int i = 0; i < 4; ++i) Hook(i) = nullptr;
    probe_types_[0].name = "probe";
    probe_types_[0].interface_function = &ProbeInterface;
    probe_library_.data_type_count = 1;
    probe_library_.data_types = probe_types_;
    // Slot 1 stays empty and the probe library takes index 2, which is library 3 in the header's
    // numbering.
    libraries_[0] = &core_;
    libraries_[1] = nullptr;
    libraries_[2] = &probe_library_;
    libraries_[3] = &runtime::SpecialFunctionsLibraryRecord();
    // Kind 3 is the default the tests start from.
    program_.kind = 3;
    program_.routines = kRoutines;
    program_.routine_count = 4;
    program_.library_count = 4;
    program_.libraries = libraries_;
    // Forms() casts the runtime's form set to WindowFormSet, which holds only because this reader
    // creates it.
    state_.form_reader = &WindowFormSet::Read;
  }
  ~FormTest() override {
    // The form set goes first, so its components are destroyed while the driver is still in place;
    // waiting messages are then removed without being dispatched, and only then is the driver
    // detached.
    state_.form_set.reset();
    platform::Message message;
    while (platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmRemove)) {
    }
    platform::SetDriver(nullptr);
  }

  // Brings the runtime up with a form of one window made of these units.
  void Start(std::vector<Unit> units) {
    WindowRecord window;
    window.id = kWindowId;
    window.units = std::move(units);
    FormResource resource;
    resource.windows.push_back(std::move(window));
    StartWith(std::move(resource));
  }
  void StartWith(FormResource resource) {
    // The bytes live in a member because the program record keeps only a pointer to them; a second
    // StartWith replaces the buffer.
    resource_bytes_ = WriteFormResource(resource);
    program_.form_resource = resource_bytes_.data();
    program_.form_resource_size = static_cast<std::uint32_t>(resource_bytes_.size());
    probe_types_[0].flags = Probe().flags;
    runtime::InitialiseRuntime(program_);
  }
  // Load always opens the fixture window, kWindowId.
  void Load() { runtime::LoadStartWindow(kWindowId); }

  WindowFormSet& Forms() { return static_cast<WindowFormSet&>(*state_.form_set); }
  platform::Hwnd Handle(std::uint32_t unit_id) {
    return Forms().ComponentHandle(kWindowId, unit_id);
  }
  platform::Hwnd WindowHandle() { return Handle(0); }
  template <typename T>
  T* Object(std::uint32_t unit_id) {
    // dynamic_cast yields nullptr when the unit's component is of another type.
    return dynamic_cast<T*>(static_cast<Component*>(Forms().WindowObject(kWindowId, unit_id)));
  }

  // Handles every waiting message as the runtime's loop does.
  void Pump() { runtime::ProcessWaitingMessages(); }

  // Both Read and Write reach the fixture window only; tests with other windows call the service
  // table directly.
  std::uint64_t Read(std::uint32_t unit, std::int32_t property, std::int32_t sub = -1) {
    return runtime::Services().read_property(kWindowId, unit, property, sub);
  }
  void Write(std::uint32_t unit, std::int32_t property, std::uint64_t value,
             std::int32_t sub = -1) {
    runtime::Services().write_property(kWindowId, unit, property, sub, value);
  }
  // A text property read as a string (and its block freed).
  std::string ReadText(std::uint32_t unit, std::int32_t property) {
    // The text comes back as a pointer inside the number; it is copied into a std::string and the
    // block freed, so the caller owns nothing.
    auto* text = reinterpret_cast<char*>(Read(unit, property));
    std::string value(runtime::TextView(text));
    runtime::Free(text);
    return value;
  }
  void WriteText(std::uint32_t unit, std::int32_t property, const std::string& text) {
    // The pointer to the string's characters is passed as the value, so text must stay alive for
    // the length of the call.
    Write(unit, property, reinterpret_cast<std::uintptr_t>(text.c_str()));
  }

  platform::headless::Automation automation_;
  runtime::LibraryRecord core_;
  runtime::DataTypeEntry probe_types_[1];
  runtime::LibraryRecord probe_library_;
  // Four slots, matching program_.library_count.
  const runtime::LibraryRecord* libraries_[4];
  runtime::ProgramRecord program_;
  std::vector<std::uint8_t> resource_bytes_;
};

}  // namespace quillan::ui::testing

#endif  // QUILLAN_TESTS_UI_FORM_FIXTURE_H_
