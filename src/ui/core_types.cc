// Written in UTF-8; the build turns the Chinese type names into GBK bytes.
#include "ui/core_types.h"

#include <array>
#include <initializer_list>

#include "runtime/core_library.h"
#include "ui/combo_box_component.h"
#include "ui/component_interface.h"
#include "ui/edit_box_component.h"
#include "ui/label_component.h"
#include "ui/window_component.h"

namespace quillan::ui {
namespace {

// The eight properties every component has: left, top, width, height, tag, visible,
// disabled, mouse pointer.
constexpr std::uint16_t kCommon[] = {1001, 1001, 1001, 1001, 1005, 1003, 1003, 1011};

// Builds N property entries whose types are the eight kCommon codes followed by the type's own
// codes, so N must be 8 plus the list's length: for the window, 8 + 24 = 32. A list that is too
// long indexes past the array, which stops the constant evaluation of the constexpr tables below.
// A list that is too short leaves the trailing entries value-initialized.
template <std::size_t N>
constexpr std::array<runtime::PropertyEntry, N> Properties(
    std::initializer_list<std::uint16_t> own) {
  std::array<runtime::PropertyEntry, N> table{};
  std::size_t i = 0;
  for (std::uint16_t code : kCommon) table[i++].type = code;
  for (std::uint16_t code : own) table[i++].type = code;
  return table;
}

// Each size is 8 plus the count of own codes: window 32, edit box 29, label 29, combo box 25. In
// these lists 1001 is kPropInteger, 1003 kPropBoolean, 1005 kPropText, 1006 kPropChoice and 1013
// kPropFont.
constexpr auto kWindowProperties =
    Properties<32>({1005, 1006, 1017, 1009, 1006, 1012, 1006, 1003, 1003, 1003, 1006, 1003,
                    1010, 1003, 1003, 1003, 1016, 1001, 1003, 1003, 1006, 1003, 1003, 1005});
constexpr auto kEditBoxProperties =
    Properties<29>({1005, 1006, 1014, 1017, 1013, 1003, 1001, 1003, 1006, 1006, 1006,
                    1005, 1006, 1006, 1001, 1001, 1001, 1001, 1005, 1018, 1020});
constexpr auto kLabelProperties =
    Properties<29>({1005, 1006, 1006, 1001, 1015, 1015, 1015, 1013, 1014, 1017, 1009,
                    1006, 1006, 1015, 1015, 1015, 1006, 1003, 1006, 1018, 1020});
constexpr auto kComboBoxProperties =
    Properties<25>({1006, 1005, 1001, 1001, 1001, 1005, 1003, 1001, 1014, 1017, 1013, 1001, 1024,
                    1024, 1018, 1020, 1003});

// The entry keeps a pointer to the property array, not a copy, so the array must outlive it, as
// the namespace-scope constexpr tables above do.
template <std::size_t N>
runtime::DataTypeEntry Type(const char* name, const char* english_name, std::uint32_t flags,
                            const std::array<runtime::PropertyEntry, N>& properties,
                            runtime::InterfaceFunction interface_function) {
  runtime::DataTypeEntry entry;
  entry.name = name;
  entry.english_name = english_name;
  entry.flags = flags;
  entry.property_count = static_cast<std::int32_t>(N);
  entry.properties = properties.data();
  entry.interface_function = interface_function;
  return entry;
}

}  // namespace

const runtime::DataTypeEntry* CoreDataTypes() {
  // Built once on the first call. Slot n-1 holds type n, so the four types land in slots 0, 4, 9
  // and 13, and every other slot stays value-initialized.
  static const std::array<runtime::DataTypeEntry, runtime::kCoreDataTypeCount> types = [] {
    std::array<runtime::DataTypeEntry, runtime::kCoreDataTypeCount> t{};
    t[kWindowType - 1] =
        Type("窗口", "window", 0x800000D0, kWindowProperties, &ComponentInterface<WindowComponent>);
    t[kEditBoxType - 1] = Type("编辑框", "EditBox", 0x80000040, kEditBoxProperties,
                               &ComponentInterface<EditBoxComponent>);
    t[kLabelType - 1] =
        Type("标签", "Label", 0x84012040, kLabelProperties, &ComponentInterface<LabelComponent>);
    t[kComboBoxType - 1] = Type("组合框", "ComboBox", 0x80000240, kComboBoxProperties,
                                &ComponentInterface<ComboBoxComponent>);
    return t;
  }();
  return types.data();
}

}  // namespace quillan::ui
