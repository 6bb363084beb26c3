// Texts of the library are GBK bytes, written as escapes with the text in a comment above.
#include "ui/extended_ui_library.h"

#include <array>
#include <iterator>

#include "ui/component.h"
#include "ui/toolbar_component.h"

namespace quillan::ui {
namespace {

// The eight properties every component has, then the toolbar's own: background colour, alignment,
// flat, divider, list style, wrappable, indent, font, the three image lists and the buttons.
constexpr std::uint16_t kToolbarPropertyTypes[] = {
    1001, 1001, 1001, 1001, 1005, 1003, 1003, 1011,  // common
    1017, 1006, 1003, 1003, 1003, 1003, 1001, 1013, 1023, 1023, 1023, 1024};

// Raises events (0x40); the parent lays its components out again after a re-creation (0x100000).
constexpr std::uint32_t kToolbarTypeFlags = 0x00110040;

constexpr std::array<runtime::PropertyEntry, std::size(kToolbarPropertyTypes)> ToolbarProperties() {
  std::array<runtime::PropertyEntry, std::size(kToolbarPropertyTypes)> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i].type = kToolbarPropertyTypes[i];
  return table;
}
constexpr auto kToolbarProperties = ToolbarProperties();

const runtime::DataTypeEntry* DataTypes() {
  static const std::array<runtime::DataTypeEntry, kExtendedUiDataTypeCount> types = [] {
    std::array<runtime::DataTypeEntry, kExtendedUiDataTypeCount> t{};
    runtime::DataTypeEntry& toolbar = t[kToolbarTypeNumber - 1];
    // "工具条"
    toolbar.name = "\xB9\xA4\xBE\xDF\xCC\xF5";
    toolbar.english_name = "ToolBar";
    toolbar.flags = kToolbarTypeFlags;
    toolbar.property_count = static_cast<std::int32_t>(kToolbarProperties.size());
    toolbar.properties = kToolbarProperties.data();
    toolbar.interface_function = &ToolbarInterface;
    return t;
  }();
  return types.data();
}

constexpr runtime::CommandEntry kCommands[kExtendedUiCommandCount] = {
    RemoveButtonState,
    AddButtonState,
    GetButtonState,
};

// Kept from start-up to shutdown.
runtime::RuntimeCallback kept_callback = nullptr;

// The toolbar that a component reference names, through the runtime; null when it names none (or
// the library was never started).
ToolbarComponent* ToolbarOf(const runtime::ArgRecord& reference) {
  if (kept_callback == nullptr) return nullptr;
  auto* object = reinterpret_cast<Component*>(
      kept_callback(runtime::kRequestWindowObject, static_cast<std::intptr_t>(reference.low),
                    static_cast<std::intptr_t>(reference.high)));
  return dynamic_cast<ToolbarComponent*>(object);
}

void ChangeState(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args,
                 bool add) {
  std::int32_t answer = -1;
  ToolbarComponent* toolbar = count >= 2 ? ToolbarOf(args[0]) : nullptr;
  if (toolbar != nullptr) {
    std::int32_t index = args[1].AsInt();
    std::int32_t flags = count >= 3 ? args[2].AsInt() : 0;
    answer = add ? toolbar->AddButtonState(index, flags) : toolbar->RemoveButtonState(index, flags);
  }
  *result = runtime::ArgRecord::Int(answer);
}

}  // namespace

const runtime::LibraryRecord& ExtendedUiLibraryRecord() {
  static const runtime::LibraryRecord record = [] {
    runtime::LibraryRecord r;
    r.identifier = "5175696c6c616e457874656e64554931";
    r.version_major = 2;
    r.version_minor = 0;
    r.build = 1;
    r.first_version[0] = 3;
    r.first_version[1] = 0;
    r.second_version[0] = 3;
    r.second_version[1] = 0;
    // "扩展界面支持库"
    r.display_name = "\xC0\xA9\xD5\xB9\xBD\xE7\xC3\xE6\xD6\xA7\xB3\xD6\xBF\xE2";
    r.marker = 1;
    r.state_flags = 0;
    r.data_type_count = kExtendedUiDataTypeCount;
    r.data_types = DataTypes();
    r.command_count = kExtendedUiCommandCount;
    r.commands = kCommands;
    r.notify = ExtendedUiNotify;
    return r;
  }();
  return record;
}

std::int32_t ExtendedUiNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t /*arg2*/) {
  switch (code) {
    case runtime::kNotifyStartup:
      kept_callback = reinterpret_cast<runtime::RuntimeCallback>(arg1);
      return 0;
    case runtime::kNotifyShutdown:
      kept_callback = nullptr;
      return 0;
    default:
      return runtime::kNotifyUnknown;
  }
}

void RemoveButtonState(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args) {
  ChangeState(result, count, args, /*add=*/false);
}

void AddButtonState(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args) {
  ChangeState(result, count, args, /*add=*/true);
}

void GetButtonState(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args) {
  ToolbarComponent* toolbar = count >= 2 ? ToolbarOf(args[0]) : nullptr;
  *result = runtime::ArgRecord::Int(toolbar == nullptr ? 0 : toolbar->ButtonState(args[1].AsInt()));
}

}  // namespace quillan::ui
