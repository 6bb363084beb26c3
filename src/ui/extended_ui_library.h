// The extended UI support library: its record (five data types, of which this program uses the
// toolbar, type 3; three commands), its notify function, and the toolbar's state commands, which
// reach a toolbar through the runtime callback that the library keeps from start-up.
#ifndef QUILLAN_UI_EXTENDED_UI_LIBRARY_H_
#define QUILLAN_UI_EXTENDED_UI_LIBRARY_H_

#include <cstdint>

#include "runtime/arg_record.h"
#include "runtime/library.h"
#include "runtime/type_tag.h"
#include "ui/resource/form_resource.h"

namespace quillan::ui {

// The library's place in the program's library list, counting from 1: a type tag names its data
// types by it, so the program lists it third.
inline constexpr std::uint32_t kExtendedUiLibraryNumber = 3;
inline constexpr std::uint32_t kToolbarTypeNumber = 3;
inline constexpr std::int32_t kExtendedUiDataTypeCount = 5;
static_assert(kToolbarTypeTag == runtime::LibraryTag(kExtendedUiLibraryNumber, kToolbarTypeNumber));

// Command numbers in the library's command table.
inline constexpr std::int32_t kRemoveButtonState = 0;
inline constexpr std::int32_t kAddButtonState = 1;
inline constexpr std::int32_t kGetButtonState = 2;
inline constexpr std::int32_t kExtendedUiCommandCount = 3;

const runtime::LibraryRecord& ExtendedUiLibraryRecord();

// Code 1 keeps the runtime callback (argument 1), code 6 lets it go; both answer 0, any other code
// -1.
std::int32_t ExtendedUiNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2);

// The commands, as command entries. Arguments: the toolbar (a component reference: window id in the
// low word, unit id in the high word), the button index from 0, and for the first two the state
// flags (optional, 0 when left out). RemoveButtonState and AddButtonState answer the button's flags
// afterwards, -1 for an index out of range or an argument that names no toolbar; GetButtonState
// answers the flags, 0 for an index out of range or no toolbar.
void RemoveButtonState(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args);
void AddButtonState(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args);
void GetButtonState(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_EXTENDED_UI_LIBRARY_H_
