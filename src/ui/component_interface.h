// A data type's interface function: it hands out the type's operations by number, and the
// framework calls a type only through them. The shapes of the operations, and a template
// that makes the interface function of a Component type with a static Create.
#ifndef QUILLAN_UI_COMPONENT_INTERFACE_H_
#define QUILLAN_UI_COMPONENT_INTERFACE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/types.h"
#include "runtime/library.h"
#include "ui/component.h"

namespace quillan::ui {

// Operation numbers.
inline constexpr std::int32_t kOpCreate = 1;
inline constexpr std::int32_t kOpSetProperty = 4;
inline constexpr std::int32_t kOpGetData = 5;
inline constexpr std::int32_t kOpGetProperty = 6;
inline constexpr std::int32_t kOpWindowExtra = 7;
inline constexpr std::int32_t kOpEditBoxExtra = 8;
inline constexpr std::int32_t kOpTypeExtra = 9;
inline constexpr std::int32_t kOpPreTranslate = 11;

// 1: the new component object, null when it cannot be made.
using CreateOperation = void* (*)(const CreateParams& params);
// 4: 1 when the component must be created anew for the change to show, else 0.
using SetPropertyOperation = std::int32_t (*)(void* object, std::int32_t index,
                                              const PropertyValue& value);
// 5: the current state as component data at the newest version.
using GetDataOperation = std::vector<std::uint8_t> (*)(void* object);
// 6: 1 when the type has the property, else 0.
using GetPropertyOperation = std::int32_t (*)(void* object, std::int32_t index,
                                              PropertyValue* value);
// 8: whether the component claims a key from the window's keyboard handling.
using ClaimsKeyOperation = bool (*)(void* object, const platform::Message& message);
// 9 of the toolbar: calls `visit` with each text of the component (the font's face name, each
// button's text and tip), which may change it, and returns the component data re-serialized.
using TextVisitor = std::function<void(std::string& text)>;
using VisitTextsOperation = std::vector<std::uint8_t> (*)(void* object, const TextVisitor& visit);
// 11 (types with flag 0x20): sees a message of its window before the keyboard handling;
// true when it handled it.
using PreTranslateOperation = bool (*)(void* object, const platform::Message& message);

// The component object a create operation returned, as every type of this program makes it.
inline Component* AsComponent(void* object) { return static_cast<Component*>(object); }

// The interface function of a Component type T with `static T* Create(const CreateParams&)`.
template <typename T>
void* ComponentInterface(std::int32_t number) {
  switch (number) {
    case kOpCreate:
      return reinterpret_cast<void*>(+[](const CreateParams& params) -> void* {
        return static_cast<Component*>(T::Create(params));
      });
    case kOpSetProperty:
      return reinterpret_cast<void*>(
          +[](void* object, std::int32_t index, const PropertyValue& value) -> std::int32_t {
            return AsComponent(object)->SetProperty(index, value) ? 1 : 0;
          });
    case kOpGetData:
      return reinterpret_cast<void*>(+[](void* object) { return AsComponent(object)->GetData(); });
    case kOpGetProperty:
      return reinterpret_cast<void*>(
          +[](void* object, std::int32_t index, PropertyValue* value) -> std::int32_t {
            return AsComponent(object)->GetProperty(index, value) ? 1 : 0;
          });
    case kOpEditBoxExtra:
      // Only a type that claims keys of its own (the edit box) has the operation.
      if constexpr (std::is_same_v<decltype(&T::ClaimsKey),
                                   bool (Component::*)(const platform::Message&)>) {
        return nullptr;
      } else {
        return reinterpret_cast<void*>(+[](void* object, const platform::Message& message) {
          return AsComponent(object)->ClaimsKey(message);
        });
      }
    default:
      return nullptr;
  }
}

// Looks an operation up through a data-type entry; null when the type has none.
template <typename Operation>
Operation FindOperation(const runtime::DataTypeEntry* type, std::int32_t number) {
  if (type == nullptr || type->interface_function == nullptr) return nullptr;
  return reinterpret_cast<Operation>(type->interface_function(number));
}

}  // namespace quillan::ui

#endif  // QUILLAN_UI_COMPONENT_INTERFACE_H_
