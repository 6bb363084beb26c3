/*
 * Holds the form resource's windows and services the runtime's calls on them. The constructor
 * gives each stored window a FormWindow whose handler table has one entry list per stored unit;
 * ResolveHandlers then fills those lists with program routines. FindWindow and FindUnit locate a
 * window and one of its run-time unit slots, filling the slot array from the stored units on first
 * use. Request turns the runtime's argument records into event calls, and RaiseEvent follows a
 * unit's origin chain to the unit whose handlers run.
 */
#include "ui/window_form_set.h"

#include <utility>

#include "platform/window.h"
#include "runtime/errors.h"
#include "runtime/library.h"
#include "runtime/runtime_state.h"

namespace quillan::ui {

platform::Hwnd FormWindow::Handle() const {
  Component* window = WindowObject();
  return window == nullptr ? platform::kNullHwnd : window->hwnd();
}

// A non-null handle is still checked with IsWindow, because the component object can outlive its
// platform window.
bool FormWindow::Alive() const {
  platform::Hwnd hwnd = Handle();
  return hwnd != platform::kNullHwnd && platform::IsWindow(hwnd);
}

// Each record pointer points into resource_'s own vector, so it stays valid only while that vector
// is never resized; reserve keeps windows_ from reallocating while it is filled.
WindowFormSet::WindowFormSet(FormResource resource) : resource_(std::move(resource)) {
  windows_.reserve(resource_.windows.size());
  for (WindowRecord& record : resource_.windows) {
    FormWindow window;
    window.record = &record;
    // One handler list per stored unit, in stored order, so RaiseEvent can index it by the slot's
    // position in the unit array.
    window.handlers.resize(record.units.size());
    windows_.push_back(std::move(window));
  }
}

WindowFormSet::~WindowFormSet() {
  for (FormWindow& window : windows_) {
    if (window.Alive()) platform::DestroyWindow(window.Handle());
  }
}

std::unique_ptr<runtime::FormSet> WindowFormSet::Read(const std::uint8_t* bytes, std::size_t size) {
  std::optional<FormResource> resource = ReadFormResource(std::span(bytes, size));
  // A resource that does not parse yields no form set at all.
  if (!resource) return nullptr;
  return std::make_unique<WindowFormSet>(std::move(*resource));
}

void WindowFormSet::ResolveHandlers(const runtime::ProgramRecord& program) {
  // A handler offset selects a routine of the program; an offset that names none is no
  // handler rather than a jump into the unknown.
  auto resolve = [&program](std::uint32_t offset) -> runtime::EventRoutine {
    // A negative routine_count counts as zero and rejects every offset; with a routine_count of 5,
    // offsets 0 to 4 resolve and offset 5 gives null.
    if (offset == kNoHandler || program.routines == nullptr ||
        offset >= static_cast<std::uint32_t>(std::max(program.routine_count, 0))) {
      return nullptr;
    }
    return reinterpret_cast<runtime::EventRoutine>(program.routines[offset]);
  };
  for (FormWindow& window : windows_) {
    for (std::size_t i = 0; i < window.record->units.size(); ++i) {
      const Unit& unit = window.record->units[i];
      std::vector<Handler>& handlers = window.handlers[i];
      // Cleared first so that resolving again replaces the lists instead of appending to them.
      handlers.clear();
      if (const ComponentUnit* component = unit.component()) {
        for (const EventBinding& binding : component->events) {
          handlers.push_back(Handler{binding.event, resolve(binding.handler)});
        }
      } else if (const MenuItemUnit* item = unit.menu_item()) {
        // A menu item has one handler, filed under event 0.
        handlers.push_back(Handler{0, resolve(item->handler)});
      }
    }
  }
}

void WindowFormSet::ReleaseRetired() {
  // While any component is handling a message, the retired objects are kept until a later call.
  if (!Component::AnyHandling()) retired_.clear();
}

bool WindowFormSet::LoadWindow(std::uint32_t window_id) {
  return CreateFormWindow(window_id, /*activate_only=*/false, /*modal=*/false, platform::kNullHwnd);
}

bool WindowFormSet::AnyWindowOpen() const {
  for (const FormWindow& window : windows_) {
    if (window.Alive()) return true;
  }
  return false;
}

FormWindow* WindowFormSet::FindWindow(std::uint32_t window_id) {
  // The first window is compared directly: the program has one, and asks for it most.
  if (!windows_.empty() && windows_[0].record->id == window_id) return &windows_[0];
  for (FormWindow& window : windows_) {
    if (window.record->id == window_id) return &window;
  }
  return nullptr;
}

UnitSlot* WindowFormSet::FindUnit(FormWindow& window, std::uint32_t unit_id) {
  // Before creation the slots hold the stored unit values with no objects, so property access on
  // an uncreated window still finds its units.
  if (window.units.empty()) {
    // Not created yet: the run-time array starts as the stored one.
    window.units.resize(window.record->units.size());
    for (std::size_t i = 0; i < window.units.size(); ++i) {
      window.units[i].unit = window.record->units[i];
    }
  }
  // A window whose record has no units has no slot for id 0 either.
  if (unit_id == 0) return window.units.empty() ? nullptr : &window.units[0];
  for (UnitSlot& slot : window.units) {
    if (slot.unit.id == unit_id) return &slot;
  }
  return nullptr;
}

std::size_t WindowFormSet::UnitIndex(const FormWindow& window, const UnitSlot& slot) const {
  // Valid only for a slot inside window.units; the result is its index there.
  return static_cast<std::size_t>(&slot - window.units.data());
}

void* WindowFormSet::WindowObject(std::uint32_t window_id, std::uint32_t unit_id) {
  FormWindow* window = FindWindow(window_id);
  if (window == nullptr) return nullptr;
  UnitSlot* slot = FindUnit(*window, unit_id);
  return slot == nullptr ? nullptr : slot->object.get();
}

platform::Hwnd WindowFormSet::ComponentHandle(std::uint32_t window_id, std::uint32_t unit_id) {
  auto* object = static_cast<Component*>(WindowObject(window_id, unit_id));
  return object == nullptr ? platform::kNullHwnd : object->hwnd();
}

// The second argument is unused, and unknown codes answer 0.
std::intptr_t WindowFormSet::Request(std::int32_t code, std::intptr_t arg1, std::intptr_t) {
  switch (code) {
    case runtime::kRequestWindowDestroyed:
      WindowDestroyed(static_cast<std::uint32_t>(arg1));
      return 0;
    case runtime::kRequestRaiseEvent: {
      auto* record = reinterpret_cast<EventRecord*>(arg1);
      runtime::EventCall call;
      // At most five arguments are passed: an arg_count of 9 copies five, and a negative one
      // copies none.
      call.count = std::clamp(record->arg_count, 0, 5);
      for (int i = 0; i < call.count; ++i) call.args[i] = runtime::ArgRecord::Int(record->args[i]);
      bool ran = RaiseEvent(record->window_id, record->unit_id, record->event, &call);
      // The record's result is only written when the handler set one, so otherwise it keeps its
      // earlier value.
      if (call.has_result) {
        record->has_result = 1;
        record->result = static_cast<std::int32_t>(call.result);
      }
      return ran ? 1 : 0;
    }
    case runtime::kRequestRaiseTypedEvent: {
      auto* record = reinterpret_cast<TypedEventRecord*>(arg1);
      runtime::EventCall call;
      call.count = std::clamp(record->arg_count, 0, 5);
      for (int i = 0; i < call.count; ++i) call.args[i] = record->args[i];
      bool ran = RaiseEvent(record->window_id, record->unit_id, record->event, &call);
      if (call.has_result) {
        record->has_result = 1;
        record->result = call.result;
      }
      return ran ? 1 : 0;
    }
    default:
      return 0;
  }
}

bool WindowFormSet::RaiseEvent(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t event,
                               runtime::EventCall* call) {
  // While events are suspended no handler runs and the event reports as not run.
  if (runtime::RuntimeState::Current().event_suspension > 0) return false;
  FormWindow* window = FindWindow(window_id);
  if (window == nullptr) runtime::RuntimeError(runtime::kMsgEventWindowMissing, 0);
  UnitSlot* slot = FindUnit(*window, unit_id);
  if (slot == nullptr) runtime::RuntimeError(runtime::kMsgEventUnitMissing, 0);
  // A copy shares the events of its origin unit (of the same type); the walk ends at a unit
  // without an origin, and a cycle cannot hold it longer than the array is long.
  for (std::size_t steps = 0; steps < window->units.size(); ++steps) {
    const ComponentUnit* component = slot->unit.component();
    if (component == nullptr || component->origin_unit == 0) break;
    UnitSlot* origin = FindUnit(*window, component->origin_unit);
    if (origin == nullptr || origin == slot || origin->unit.component() == nullptr ||
        origin->unit.component()->type_tag != component->type_tag) {
      break;
    }
    slot = origin;
  }
  const ComponentUnit* component = slot->unit.component();
  if (component == nullptr) return false;
  const runtime::DataTypeEntry* type = runtime::FindDataType(component->type_tag);
  if (type == nullptr || (type->flags & runtime::kTypeRaisesEvents) == 0) return false;
  std::size_t index = UnitIndex(*window, *slot);
  // Guards the table index for a slot whose position lies beyond the stored unit count.
  if (index >= window->handlers.size()) return false;
  // The first entry for the event decides: if its routine is null, the event reports as not run
  // and later entries for the same event are not tried.
  for (const Handler& handler : window->handlers[index]) {
    if (static_cast<std::int32_t>(handler.event) != event) continue;
    if (handler.routine == nullptr) return false;
    handler.routine(call);
    return true;
  }
  return false;
}

}  // namespace quillan::ui
