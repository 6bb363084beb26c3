// The component property services: reading and writing a property of a window's unit by
// window id, unit id and property index, with the eight properties every component has, the
// conversion of values by the property's type code, and the re-creation of a component whose
// change needs it.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/focus.h"
#include "platform/message_queue.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "runtime/errors.h"
#include "runtime/library.h"
#include "runtime/values.h"
#include "ui/component_interface.h"
#include "ui/font_property.h"
#include "ui/mouse_pointer.h"
#include "ui/window_form_set.h"

namespace quillan::ui {
namespace {

// Indices 0 to 7 belong to every component. Higher indices are the type's own and reach its
// operations reduced by kCommonCount, so property 10 arrives as type index 2.
enum CommonProperty { kLeft, kTop, kWidth, kHeight, kTag, kVisible, kDisabled, kMousePointer };
constexpr std::int32_t kCommonCount = 8;

enum class ValueKind { kNumber, kEightBytes, kBoolean, kText, kChoice, kBlock, kFont, kColour };

// Codes not listed here, including 0, are handled as text.
ValueKind KindOf(std::uint16_t type_code) {
  switch (type_code) {
    case 1000:
    case 1001:
      return ValueKind::kNumber;
    case 1002:
    case 1004:
      return ValueKind::kEightBytes;
    case 1003:
      return ValueKind::kBoolean;
    case 1005:
      return ValueKind::kText;
    case 1006:
      return ValueKind::kChoice;
    case 1009:
    case 1010:
    case 1011:
    case 1012:
    case 1023:
    case 1024:
      return ValueKind::kBlock;
    case 1013:
      return ValueKind::kFont;
    case 1014:
    case 1015:
    case 1017:
      return ValueKind::kColour;
    default:
      return ValueKind::kText;  // type-specific texts
  }
}

// Gives 0 for a null type, an index outside the type's table, or a missing table, so such a
// property is then treated as text.
std::uint16_t TypeCodeOf(const runtime::DataTypeEntry* type, std::int32_t property) {
  if (type == nullptr || property < 0 || property >= type->property_count ||
      type->properties == nullptr) {
    return 0;
  }
  return type->properties[property].type;
}

std::string_view BytesOfValue(std::uint64_t value) {
  // The runtime value carries the block's address in its low bits, and BytesView gives that
  // block's bytes.
  std::span<const std::uint8_t> bytes =
      runtime::BytesView(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(value)));
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string TextOfValue(std::uint64_t value) {
  return std::string(
      runtime::TextView(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value))));
}

// A mouse-pointer block written by a program names a shape; the stored block names the
// platform's cursor.
std::string TranslatedPointer(std::string block) {
  // A block shorter than one word comes back unchanged.
  if (block.size() < 4) return block;
  std::int32_t shape;
  std::memcpy(&shape, block.data(), sizeof(shape));
  // Only the first word changes: shape 2 becomes kIdcCross, an unknown shape becomes 0, and the
  // bytes after it are kept. memcpy copies the word in the machine's own byte order.
  std::int32_t id = CursorIdOfPointerShape(shape);
  std::memcpy(block.data(), &id, sizeof(id));
  return block;
}

// A runtime value of a property answer, by its type code.
std::uint64_t ToRuntimeValue(ValueKind kind, const PropertyValue& value) {
  // Texts are cut at the first NUL and blocks are copied whole into new runtime values. The 32-bit
  // kinds are sign-extended, so -1 becomes all ones in 64 bits.
  switch (kind) {
    case ValueKind::kText:
      return reinterpret_cast<std::uintptr_t>(
          runtime::NewText(std::string_view(value.bytes).substr(0, value.bytes.find('\0'))));
    case ValueKind::kBlock:
      return reinterpret_cast<std::uintptr_t>(runtime::NewBytes(std::string_view(value.bytes)));
    case ValueKind::kBoolean:
      return value.number != 0 ? 1 : 0;
    case ValueKind::kNumber:
    case ValueKind::kChoice:
    case ValueKind::kColour:
      return static_cast<std::uint64_t>(
          static_cast<std::int64_t>(static_cast<std::int32_t>(value.number)));
    default:
      // Eight-byte values pass through as all 64 bits.
      return static_cast<std::uint64_t>(value.number);
  }
}

// A property value of a runtime value, by its type code (not fonts).
PropertyValue FromRuntimeValue(ValueKind kind, std::uint16_t type_code, std::uint64_t value) {
  // Numbers and colours keep only the low 32 bits. A boolean tests only those bits, and a negative
  // choice becomes 0, so -3 gives 0.
  switch (kind) {
    case ValueKind::kNumber:
    case ValueKind::kColour:
      return PropertyValue::Number(static_cast<std::int32_t>(value));
    case ValueKind::kEightBytes:
      return PropertyValue::Number(static_cast<std::int64_t>(value));
    case ValueKind::kBoolean:
      return PropertyValue::Number(static_cast<std::uint32_t>(value) != 0 ? 1 : 0);
    case ValueKind::kChoice:
      return PropertyValue::Number(std::max(0, static_cast<std::int32_t>(value)));
    case ValueKind::kBlock: {
      std::string bytes(BytesOfValue(value));
      // Only type code 1011 has its first word translated from a shape number to a cursor id.
      return PropertyValue::Bytes(type_code == 1011 ? TranslatedPointer(std::move(bytes))
                                                    : std::move(bytes));
    }
    default:
      return PropertyValue::Bytes(TextOfValue(value));
  }
}

bool HasLiveWindow(const UnitSlot& slot) {
  // A slot counts as live only while it has an object and that object's window still exists.
  return slot.object != nullptr && platform::IsWindow(slot.object->hwnd());
}

// The window's rectangle in its parent's client area (on the screen for a top-level one).
platform::Rect PlacedRect(platform::Hwnd hwnd) {
  platform::Rect rect;
  platform::GetWindowRect(hwnd, &rect);
  // A top-level window keeps its screen rectangle. For a child window, only the top-left corner is
  // converted to the parent's client coordinates, and the size is kept.
  if ((platform::GetWindowLongPtr(hwnd, platform::kGwlStyle) & platform::kWsChild) == 0) {
    return rect;
  }
  platform::Point origin{rect.left, rect.top};
  platform::ScreenToClient(platform::GetParent(hwnd), &origin);
  return platform::Rect{origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
}

std::uint64_t ReadCommon(const UnitSlot& slot, std::int32_t property) {
  const ComponentUnit& unit = *slot.unit.component();
  bool live = HasLiveWindow(slot);
  // A live window gives the position it has now, including any move made outside the program,
  // while a slot without one gives the stored unit's values.
  platform::Rect rect = live ? PlacedRect(slot.object->hwnd()) : platform::Rect{};
  auto number = [](std::int32_t n) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
  };
  switch (property) {
    case kLeft:
      return number(live ? rect.left : unit.left);
    case kTop:
      return number(live ? rect.top : unit.top);
    case kWidth:
      return number(live ? rect.Width() : unit.width);
    case kHeight:
      return number(live ? rect.Height() : unit.height);
    case kTag:
      // The tag and the pointer always come from the stored unit, each as a new runtime value.
      return reinterpret_cast<std::uintptr_t>(runtime::NewText(unit.tag));
    case kVisible:
      return live ? platform::IsWindowVisible(slot.object->hwnd())
                  : (unit.flags & kUnitVisible) != 0;
    case kDisabled:
      // The window reports whether it is enabled, so that answer is inverted here.
      return live ? !platform::IsWindowEnabled(slot.object->hwnd())
                  : (unit.flags & kUnitDisabled) != 0;
    case kMousePointer:
      return reinterpret_cast<std::uintptr_t>(runtime::NewBytes(unit.mouse_pointer));
    default:
      return 0;
  }
}

// The stored unit is always updated, and the window only when it is live.
void WriteCommon(UnitSlot& slot, std::int32_t property, std::uint64_t value) {
  ComponentUnit& unit = *slot.unit.component();
  bool live = HasLiveWindow(slot);
  platform::Hwnd hwnd = live ? slot.object->hwnd() : platform::kNullHwnd;
  auto number = static_cast<std::int32_t>(value);
  switch (property) {
    case kLeft:
    case kTop:
    case kWidth:
    case kHeight: {
      // One field changes and the other three come from the current rectangle. For example, width
      // 120 on a window at (10,20) sized 100x30 stores 10, 20, 120, 30 and moves the window to
      // match.
      platform::Rect rect = live ? PlacedRect(hwnd)
                                 : platform::Rect{unit.left, unit.top, unit.left + unit.width,
                                                  unit.top + unit.height};
      int left = property == kLeft ? number : rect.left;
      int top = property == kTop ? number : rect.top;
      int width = property == kWidth ? number : rect.Width();
      int height = property == kHeight ? number : rect.Height();
      unit.left = left;
      unit.top = top;
      unit.width = width;
      unit.height = height;
      if (live) platform::MoveWindow(hwnd, left, top, width, height);
      break;
    }
    case kTag:
      unit.tag = TextOfValue(value);
      break;
    case kVisible:
      unit.flags = number != 0 ? unit.flags | kUnitVisible : unit.flags & ~kUnitVisible;
      // kSwShowNa shows the window without activating it.
      if (live) platform::ShowWindow(hwnd, number != 0 ? platform::kSwShowNa : platform::kSwHide);
      break;
    case kDisabled:
      unit.flags = number != 0 ? unit.flags | kUnitDisabled : unit.flags & ~kUnitDisabled;
      // The window is enabled only when the written value is 0.
      if (live) platform::EnableWindow(hwnd, number == 0);
      break;
    case kMousePointer: {
      // The block is translated before it is stored, so the stored block holds a cursor id rather
      // than a shape number.
      std::string block = TranslatedPointer(std::string(BytesOfValue(value)));
      unit.mouse_pointer.assign(block.begin(), block.end());
      if (!live) break;
      // Stored blocks hold a platform cursor id from here on.
      std::int32_t id = 0;
      // A block shorter than a word leaves id 0, which means the class cursor.
      if (block.size() >= 4) std::memcpy(&id, block.data(), sizeof(id));
      slot.cursor = id == 0 ? platform::kNullCursor : platform::LoadCursor(id);
      platform::SetWindowCursor(hwnd, slot.cursor);
      // The pointer takes its new shape at once: it is put where it already is.
      platform::Point position;
      platform::GetCursorPos(&position);
      platform::SetCursorPos(position.x, position.y);
      break;
    }
    default:
      break;
  }
}

// Properties 0 to 3 of a menu item: caption, then three flags (bit 2, bit 1, bit 0 inverted).
std::uint64_t ReadMenuItem(const MenuItemUnit& item, std::int32_t property) {
  // For example, flags 5 (binary 101) read as 1 for property 1, 0 for property 2 and 0 for
  // property 3.
  switch (property) {
    case 0:
      return reinterpret_cast<std::uintptr_t>(runtime::NewText(item.caption));
    case 1:
      return (item.flags >> 2) & 1;
    case 2:
      return (item.flags >> 1) & 1;
    case 3:
      return (item.flags & 1) == 0;
    default:
      return 0;
  }
}

void WriteMenuItem(MenuItemUnit& item, std::int32_t property, std::uint64_t value) {
  // Only the low 32 bits are tested. Property 3 is stored inverted, so writing 1 to it clears bit
  // 0.
  bool on = static_cast<std::uint32_t>(value) != 0;
  auto set_bit = [&item](std::uint32_t bit, bool set) {
    item.flags = set ? item.flags | bit : item.flags & ~bit;
  };
  switch (property) {
    case 0:
      item.caption = TextOfValue(value);
      break;
    case 1:
      set_bit(4, on);
      break;
    case 2:
      set_bit(2, on);
      break;
    case 3:
      set_bit(1, !on);
      break;
    default:
      break;
  }
}

const runtime::DataTypeEntry* TypeOf(const UnitSlot& slot) {
  // Callers only reach this after ruling out menu items, so the slot holds a component unit.
  return runtime::FindDataType(slot.unit.component()->type_tag);
}

std::uint64_t ReadTypeProperty(const runtime::DataTypeEntry* type, Component* object,
                               std::int32_t property, std::int32_t sub) {
  auto get = FindOperation<GetPropertyOperation>(type, kOpGetProperty);
  PropertyValue answer;
  // When the type has no get operation, or the operation returns 0, the answer is ignored and the
  // result is 0.
  if (get == nullptr || get(object, property - kCommonCount, &answer) == 0) return 0;
  // The type table is indexed with the full property number, while the operation receives the
  // reduced one.
  std::uint16_t code = TypeCodeOf(type, property);
  ValueKind kind = KindOf(code);
  if (kind == ValueKind::kFont) {
    // The answer's bytes are a font block. sub picks one part of it, or kWholeFont for the whole
    // font value.
    return ReadFontPart(
        FontOfBlock(std::span(reinterpret_cast<const std::uint8_t*>(answer.bytes.data()),
                              answer.bytes.size())),
        sub);
  }
  return ToRuntimeValue(kind, answer);
}

// Returns whether the type asked for the component to be created anew.
bool WriteTypeProperty(const runtime::DataTypeEntry* type, Component* object, std::int32_t property,
                       std::int32_t sub, std::uint64_t value) {
  auto set = FindOperation<SetPropertyOperation>(type, kOpSetProperty);
  // Without a set operation nothing changes and no re-creation is asked for.
  if (set == nullptr) return false;
  std::uint16_t code = TypeCodeOf(type, property);
  ValueKind kind = KindOf(code);
  PropertyValue converted;
  if (kind == ValueKind::kFont) {
    // A part of the font changes the font the component has now.
    PropertyValue current;
    auto get = FindOperation<GetPropertyOperation>(type, kOpGetProperty);
    if (get != nullptr) get(object, property - kCommonCount, &current);
    platform::LogFont font = FontOfBlock(std::span(
        reinterpret_cast<const std::uint8_t*>(current.bytes.data()), current.bytes.size()));
    WriteFontPart(&font, sub, value);
    std::vector<std::uint8_t> block = BlockFromFont(font);
    converted = PropertyValue::Bytes(std::string(block.begin(), block.end()));
  } else {
    converted = FromRuntimeValue(kind, code, value);
  }
  // A nonzero result from the set operation is the type's request to be created anew.
  return set(object, property - kCommonCount, converted) != 0;
}

}  // namespace

std::uint64_t WindowFormSet::ReadProperty(std::uint32_t window_id, std::uint32_t unit_id,
                                          std::int32_t property, std::int32_t sub) {
  ReleaseRetired();
  FormWindow* window = FindWindow(window_id);
  // A missing window raises the not-loaded runtime error.
  if (window == nullptr) runtime::RuntimeError(runtime::kMsgWindowNotLoaded, 0);
  UnitSlot* slot = FindUnit(*window, unit_id);
  // An unknown unit id gives 0 without any error.
  if (slot == nullptr) return 0;
  // Menu items use their own numbering and are checked before the negative test, so an
  // out-of-range number reads as 0.
  if (const MenuItemUnit* item = slot->unit.menu_item()) return ReadMenuItem(*item, property);
  if (property < 0) return 0;
  if (property < kCommonCount) return ReadCommon(*slot, property);
  // Type properties need a live window, while the common ones above can fall back to the stored
  // unit.
  if (!HasLiveWindow(*slot)) runtime::RuntimeError(runtime::kMsgComponentWindowMissing, 0);
  return ReadTypeProperty(TypeOf(*slot), slot->object.get(), property, sub);
}

void WindowFormSet::WriteProperty(std::uint32_t window_id, std::uint32_t unit_id,
                                  std::int32_t property, std::int32_t sub, std::uint64_t value) {
  ReleaseRetired();
  FormWindow* window = FindWindow(window_id);
  if (window == nullptr) runtime::RuntimeError(runtime::kMsgWindowNotLoaded, 0);
  UnitSlot* slot = FindUnit(*window, unit_id);
  if (slot == nullptr) return;
  if (slot->unit.menu_item() != nullptr) {
    // A menu item's properties live in the stored unit.
    std::size_t index = UnitIndex(*window, *slot);
    // The write goes to the window record's stored unit, which is then copied into the slot so
    // that the two agree.
    if (MenuItemUnit* stored = window->record->units[index].menu_item()) {
      WriteMenuItem(*stored, property, value);
      *slot->unit.menu_item() = *stored;
    }
    return;
  }
  if (property < 0) return;
  if (property < kCommonCount) {
    WriteCommon(*slot, property, value);
    return;
  }
  if (!HasLiveWindow(*slot)) runtime::RuntimeError(runtime::kMsgComponentWindowMissing, 0);
  const runtime::DataTypeEntry* type = TypeOf(*slot);
  // Re-creation happens only when the type asks for it, the window is still alive and the type is
  // not marked as never re-created.
  if (WriteTypeProperty(type, slot->object.get(), property, sub, value) && window->Alive() &&
      (type->flags & runtime::kTypeNeverRecreated) == 0) {
    Recreate(*window, *slot);
  }
}

std::uint64_t WindowFormSet::ReadObjectProperty(std::uint32_t tag, void* object,
                                                std::int32_t property) {
  // Objects outside a window have no common properties, so those indices and a null object read as
  // 0.
  if (object == nullptr || property < kCommonCount) return 0;
  // The part is fixed at kWholeFont, so a font property gives the whole font value.
  return ReadTypeProperty(runtime::FindDataType(tag), AsComponent(object), property, kWholeFont);
}

void WindowFormSet::WriteObjectProperty(std::uint32_t tag, void* object, std::int32_t property,
                                        std::uint64_t value) {
  if (object == nullptr || property < kCommonCount) return;
  // The re-creation request is ignored, because a loose object has no slot to rebuild.
  WriteTypeProperty(runtime::FindDataType(tag), AsComponent(object), property, kWholeFont, value);
}

// The old component's data, placement, id, tab stop, enabled state, accessible name, children and
// z-order are carried over to a new component. That new component then takes the slot, and the old
// window is destroyed last.
void WindowFormSet::Recreate(FormWindow& window, UnitSlot& slot) {
  const runtime::DataTypeEntry* type = TypeOf(slot);
  auto create = FindOperation<CreateOperation>(type, kOpCreate);
  auto get_data = FindOperation<GetDataOperation>(type, kOpGetData);
  // Without both a create and a get-data operation the component stays as it is.
  if (create == nullptr || get_data == nullptr) return;
  platform::Hwnd old = slot.object->hwnd();
  // The data is taken from the old component, so the new one starts from its current state.
  std::vector<std::uint8_t> data = get_data(slot.object.get());
  bool had_focus = platform::GetFocus() == old;
  auto old_style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(old, platform::kGwlStyle));
  platform::Rect rect = PlacedRect(old);
  platform::Hwnd parent = platform::GetParent(old);

  CreateParams params;
  params.parent = parent;
  params.data = data;
  // Only the tab-stop bit is copied from the old style. The disabled state is rebuilt from the
  // enabled test, and visibility is applied only after setup.
  params.extra_style = old_style & platform::kWsTabStop;
  if (!platform::IsWindowEnabled(old)) params.extra_style |= platform::kWsDisabled;
  params.control_id = static_cast<int>(platform::GetWindowLongPtr(old, platform::kGwlpId));
  params.left = rect.left;
  params.top = rect.top;
  params.width = rect.Width();
  params.height = rect.Height();
  params.window_id = window.record->id;
  params.unit_id = slot.unit.id;
  std::unique_ptr<Component> fresh(AsComponent(create(params)));
  // If creation fails, the old component stays in the slot and unique_ptr frees whatever was
  // returned.
  if (fresh == nullptr || !platform::IsWindow(fresh->hwnd())) return;
  platform::Hwnd hwnd = fresh->hwnd();
  platform::SetAccessibleName(hwnd, platform::GetAccessibleName(old));
  if ((type->flags & runtime::kTypeContainer) != 0) {
    // Each pass takes the old window's first child again, because SetParent removes it from the
    // old window's children.
    for (platform::Hwnd child = platform::GetWindow(old, platform::kGwChild);
         child != platform::kNullHwnd; child = platform::GetWindow(old, platform::kGwChild)) {
      platform::SetParent(child, hwnd);
    }
  }
  // The new component takes the old one's place in the z-order (and so in the Tab order).
  platform::SetWindowPos(hwnd, old, 0, 0, 0, 0,
                         platform::kSwpNoActivate | platform::kSwpNoMove | platform::kSwpNoSize);
  // The old object is kept in retired_ instead of being destroyed here, because its window is
  // still needed below.
  retired_.push_back(std::exchange(slot.object, std::move(fresh)));
  platform::SendMessage(hwnd, kMsgComponentReady, 0, 0);
  platform::SendMessage(hwnd, kMsgWindowShown, 0, 0);
  if ((type->flags & runtime::kTypeRefreshParentLayout) != 0) {
    platform::SendMessage(parent, kMsgLayout, 0, 0);
  }
  // The new window is shown only if the old one was visible, and it is not activated.
  if ((old_style & platform::kWsVisible) != 0) platform::ShowWindow(hwnd, platform::kSwShowNa);
  if ((type->flags & runtime::kTypeTabbedContainer) != 0) {
    // The page the user was on stays the current one.
    platform::LResult page = platform::SendMessage(old, kMsgGetCurrentPage, 0, 0);
    // A negative page answer is not passed on.
    if (page >= 0) {
      platform::SendMessage(hwnd, kMsgSetCurrentPage, static_cast<platform::WParam>(page), 0);
    }
  }
  // Destroying the old window waits until the new one holds its place. Focus moves last, and only
  // when the old window had it.
  platform::DestroyWindow(old);
  if (had_focus) platform::SetFocus(hwnd);
}

}  // namespace quillan::ui
