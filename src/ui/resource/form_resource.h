// The form resource: the serialized description of the program's windows, read once at
// start-up into the form set. Each window record holds its units (the window itself, its
// components and its menu items); a unit's component data is opaque here and belongs to
// its data type (see the *_data.h codecs). Texts are GBK bytes.
#ifndef QUILLAN_UI_RESOURCE_FORM_RESOURCE_H_
#define QUILLAN_UI_RESOURCE_FORM_RESOURCE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quillan::ui {

// Window and unit ids: class in bits 28-31, kind in bits 24-27, serial in bits 0-23.
enum class IdClass : std::uint32_t { kWindowUnit = 0, kComponent = 1, kMenuItem = 2 };
inline constexpr std::uint32_t IdClassOf(std::uint32_t id) { return id >> 28; }
inline constexpr std::uint32_t IdKind(std::uint32_t id) { return (id >> 24) & 0xF; }
inline constexpr std::uint32_t IdSerial(std::uint32_t id) { return id & 0xFFFFFF; }
inline constexpr bool IsValidId(std::uint32_t id) { return IdSerial(id) != 0 && IdKind(id) != 0; }
inline constexpr bool HasClass(std::uint32_t id, IdClass id_class) {
  return IdClassOf(id) == static_cast<std::uint32_t>(id_class);
}

// Type tags of the data types whose component data this library decodes.
inline constexpr std::uint32_t kWindowTypeTag = 0x00010001;
inline constexpr std::uint32_t kEditBoxTypeTag = 0x00010005;
inline constexpr std::uint32_t kLabelTypeTag = 0x0001000A;
inline constexpr std::uint32_t kComboBoxTypeTag = 0x0001000E;
inline constexpr std::uint32_t kToolbarTypeTag = 0x00030003;

// Bits of a unit's flags word.
inline constexpr std::uint32_t kUnitVisible = 1u << 0;
inline constexpr std::uint32_t kUnitDisabled = 1u << 1;
inline constexpr std::uint32_t kUnitTabStop = 1u << 2;

// A handler word as stored: an offset from the program's entry base, which selects a
// compiled routine (0 = the first), or kNoHandler.
inline constexpr std::uint32_t kNoHandler = 0xFFFFFFFF;

struct EventBinding {
  std::uint32_t event = 0;
  std::uint32_t handler = kNoHandler;
  friend bool operator==(const EventBinding&, const EventBinding&) = default;
};

// The unit of the window itself (class 0) or of a component (every class but 2). The slot
// words are 0 as stored and are kept only so that writing gives back the stored bytes.
struct ComponentUnit {
  std::uint32_t type_tag = 0;
  std::uint32_t origin_unit = 0;  // the unit whose events this one shares; 0 = none
  std::array<std::uint32_t, 4> reserved{};
  std::string name;
  std::string second_text;
  std::uint32_t object_slot = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t cursor_slot = 0;
  std::uint32_t container = 0;  // the container unit; 0 = directly on the window
  // For a tabbed container: the children of each page, pages separated by a 0.
  std::vector<std::uint32_t> page_list;
  std::vector<std::uint8_t> mouse_pointer{0, 0, 0, 0};  // a zero word: the default pointer
  std::string tag;
  std::uint32_t reserved_word = 0;
  std::uint32_t flags = kUnitVisible;
  std::uint32_t ordinal = 0;
  std::vector<EventBinding> events;
  std::array<std::uint8_t, 20> reserved_bytes{};
  std::vector<std::uint8_t> component_data;  // read only by the unit's data type

  friend bool operator==(const ComponentUnit&, const ComponentUnit&) = default;
};

// A menu-item unit (class 2). Its flags carry properties 1 (bit 2), 2 (bit 1) and 3
// (bit 0 inverted); property 0 is the caption.
struct MenuItemUnit {
  std::uint32_t type_tag = 0;
  std::uint32_t origin_unit = 0;
  std::array<std::uint32_t, 4> reserved{};
  std::string name;
  std::string second_text;
  std::array<std::uint32_t, 2> item_words{};  // kept as stored; the loader does not use them
  std::uint32_t flags = 0;
  std::string caption;
  std::uint32_t handler = kNoHandler;

  friend bool operator==(const MenuItemUnit&, const MenuItemUnit&) = default;
};

// A unit holds a MenuItemUnit exactly when its id has class 2.
struct Unit {
  std::uint32_t id = 0;
  std::variant<ComponentUnit, MenuItemUnit> data;

  ComponentUnit* component() { return std::get_if<ComponentUnit>(&data); }
  const ComponentUnit* component() const { return std::get_if<ComponentUnit>(&data); }
  MenuItemUnit* menu_item() { return std::get_if<MenuItemUnit>(&data); }
  const MenuItemUnit* menu_item() const { return std::get_if<MenuItemUnit>(&data); }

  friend bool operator==(const Unit&, const Unit&) = default;
};

// A window record. units[0] is the window unit (class 0).
struct WindowRecord {
  std::uint32_t id = 0;
  // The slot word stored beside the id in the window id table (a designer value).
  std::uint32_t table_slot = 0;
  std::uint32_t designer_word_1 = 0;
  std::uint32_t designer_word_2 = 0;
  std::string text_1;
  std::string text_2;
  std::vector<Unit> units;

  friend bool operator==(const WindowRecord&, const WindowRecord&) = default;
};

struct FormResource {
  std::vector<WindowRecord> windows;  // in window id table order
  friend bool operator==(const FormResource&, const FormResource&) = default;
};

// Why a resource was refused, and the byte offset into the resource where it was found.
struct FormReadError {
  std::size_t offset = 0;
  std::string message;
};

// Reads a whole resource, or nothing when it is malformed anywhere: short, a length, count
// or offset past its bounds, a unit too short for its fields or a zero-terminated text
// without its terminator, bytes after the last window record, a window without units or
// whose first unit is no window unit, duplicate window ids, duplicate unit ids in a window.
// Unit blocks must lie one after another in unit order and fill the unit buffer, as
// WriteFormResource lays them out: any other layout (gaps, shared or reordered blocks)
// could not be written back unchanged and is refused as well. Hence writing an accepted
// resource gives back its bytes exactly.
std::optional<FormResource> ReadFormResource(std::span<const std::uint8_t> bytes,
                                             FormReadError* error = nullptr);

// Zero-terminated texts are written up to their first zero byte; a unit whose variant
// disagrees with its id's class is written as its variant and so does not read back.
std::vector<std::uint8_t> WriteFormResource(const FormResource& resource);

const WindowRecord* FindWindow(const FormResource& resource, std::uint32_t window_id);
// Index of the unit with this id, or nothing.
std::optional<std::size_t> FindUnit(const WindowRecord& window, std::uint32_t unit_id);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_FORM_RESOURCE_H_
