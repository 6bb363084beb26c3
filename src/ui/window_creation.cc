// Creating a window of the form set from its description, and what follows its destruction.
#include <algorithm>
#include <utility>

#include "platform/focus.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "runtime/library.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"
#include "ui/component_interface.h"
#include "ui/mouse_pointer.h"
#include "ui/window_component.h"
#include "ui/window_form_set.h"

namespace quillan::ui {
namespace {

constexpr int kFirstControlId = 100;
constexpr int kControlIdStep = 10;

void BeginCreation() { runtime::RuntimeCallbackEntry(runtime::kRequestCreationBegins, 0, 0); }
void EndCreation() { runtime::RuntimeCallbackEntry(runtime::kRequestCreationEnds, 0, 0); }

// The platform window of a unit's component, kNullHwnd without one.
platform::Hwnd HandleOf(const UnitSlot& slot) {
  return slot.object == nullptr ? platform::kNullHwnd : slot.object->hwnd();
}

}  // namespace

bool WindowFormSet::CreateFormWindow(std::uint32_t window_id, bool activate_only, bool modal,
                                     platform::Hwnd owner) {
  FormWindow* window = FindWindow(window_id);
  return window != nullptr && Create(*window, activate_only, modal, owner);
}

bool WindowFormSet::Create(FormWindow& window, bool activate_only, bool modal,
                           platform::Hwnd owner) {
  ReleaseRetired();
  if (window.Alive()) {
    platform::Hwnd existing = window.Handle();
    if (activate_only) {
      if (platform::IsIconic(existing)) {
        platform::ShowWindow(existing, platform::kSwRestore);
      } else {
        platform::SetActiveWindow(existing);
      }
      return true;
    }
    // The old window goes first. It may be the only one open, and its going must not end the
    // message loop as the last window's close does: the new one follows at once.
    window.replacing = true;
    platform::DestroyWindow(existing);
    window.replacing = false;
  }

  BeginCreation();
  const std::uint32_t window_id = window.record->id;
  window.units.clear();
  window.units.resize(window.record->units.size());
  for (std::size_t i = 0; i < window.units.size(); ++i) {
    window.units[i].unit = window.record->units[i];
  }
  window.modal = modal;

  // The window first, then its components from the last unit to the first: the control ids
  // count up from 100 in that order.
  std::vector<std::size_t> order;
  order.push_back(0);
  for (std::size_t i = window.units.size(); i-- > 1;) order.push_back(i);
  int control_id = kFirstControlId;
  platform::Hwnd window_hwnd = platform::kNullHwnd;
  for (std::size_t index : order) {
    UnitSlot& slot = window.units[index];
    const ComponentUnit* unit = slot.unit.component();
    if (unit == nullptr) continue;  // menu items
    const runtime::DataTypeEntry* type = runtime::FindDataType(unit->type_tag);
    auto create = FindOperation<CreateOperation>(type, kOpCreate);
    if (create == nullptr) {
      CreationFailed(window);
      return false;
    }
    std::uint32_t style = 0;
    if ((type->flags & runtime::kTypeCreatedHidden) == 0) {
      if ((unit->flags & kUnitDisabled) != 0) style |= platform::kWsDisabled;
      if ((unit->flags & kUnitTabStop) != 0) style |= platform::kWsTabStop;
    }
    CreateParams params;
    params.data = unit->component_data;
    params.extra_style = style;
    params.left = unit->left;
    params.top = unit->top;
    params.width = unit->width;
    params.height = unit->height;
    params.window_id = window_id;
    params.unit_id = slot.unit.id;
    if (index == 0) {
      params.parent = owner;
      params.modal = modal;
    } else {
      params.parent = window_hwnd;
      params.control_id = control_id;
      control_id += kControlIdStep;
    }
    void* object = create(params);
    slot.object.reset(AsComponent(object));
    if (slot.object == nullptr || !platform::IsWindow(slot.object->hwnd())) {
      CreationFailed(window);
      return false;
    }
    if (index == 0) window_hwnd = slot.object->hwnd();
    // Assistive technology, and tests that drive the desktop, find a component by its name.
    if (!unit->name.empty()) platform::SetAccessibleName(slot.object->hwnd(), unit->name);
  }

  // Components in containers move into them; on a tabbed container only the first page
  // starts visible.
  for (std::size_t i = 1; i < window.units.size(); ++i) {
    UnitSlot& slot = window.units[i];
    const ComponentUnit* unit = slot.unit.component();
    if (unit == nullptr || slot.object == nullptr) continue;
    UnitSlot* container = unit->container == 0 ? nullptr : FindUnit(window, unit->container);
    platform::Hwnd parent = container == nullptr ? window_hwnd : HandleOf(*container);
    if (parent == platform::kNullHwnd) parent = window_hwnd;
    if (platform::GetParent(slot.object->hwnd()) != parent) {
      platform::SetParent(slot.object->hwnd(), parent);
    }
    if (container != nullptr && container->unit.component() != nullptr) {
      const std::vector<std::uint32_t>& pages = container->unit.component()->page_list;
      auto first_break = std::find(pages.begin(), pages.end(), 0u);
      if (std::find(first_break, pages.end(), slot.unit.id) != pages.end()) {
        slot.unit.component()->flags &= ~kUnitVisible;
      }
    }
  }

  // Z-order is array order within each container, which makes it the Tab order as well.
  std::vector<std::pair<platform::Hwnd, platform::Hwnd>> last_in_container;
  for (std::size_t i = 1; i < window.units.size(); ++i) {
    platform::Hwnd hwnd = HandleOf(window.units[i]);
    if (hwnd == platform::kNullHwnd) continue;
    platform::Hwnd parent = platform::GetParent(hwnd);
    auto previous = std::find_if(last_in_container.begin(), last_in_container.end(),
                                 [parent](const auto& entry) { return entry.first == parent; });
    platform::Hwnd after =
        previous == last_in_container.end() ? platform::kHwndTop : previous->second;
    platform::SetWindowPos(hwnd, after, 0, 0, 0, 0,
                           platform::kSwpNoActivate | platform::kSwpNoMove | platform::kSwpNoSize);
    if (previous == last_in_container.end()) {
      last_in_container.emplace_back(parent, hwnd);
    } else {
      previous->second = hwnd;
    }
  }

  for (UnitSlot& slot : window.units) {
    const ComponentUnit* unit = slot.unit.component();
    if (unit == nullptr || slot.object == nullptr || unit->mouse_pointer.empty()) continue;
    slot.cursor = CursorFromMousePointer(unit->mouse_pointer);
    platform::SetWindowCursor(slot.object->hwnd(), slot.cursor);
  }

  for (std::size_t i = window.units.size(); i-- > 0;) {
    if (platform::Hwnd hwnd = HandleOf(window.units[i]); hwnd != platform::kNullHwnd) {
      platform::SendMessage(hwnd, kMsgComponentReady, 0, 0);
    }
  }
  platform::SendMessage(window_hwnd, kMsgLayout, 0, 0);

  for (std::size_t i = 1; i < window.units.size(); ++i) {
    const ComponentUnit* unit = window.units[i].unit.component();
    platform::Hwnd hwnd = HandleOf(window.units[i]);
    if (unit == nullptr || hwnd == platform::kNullHwnd) continue;
    platform::ShowWindow(
        hwnd, (unit->flags & kUnitVisible) != 0 ? platform::kSwShowNa : platform::kSwHide);
  }
  EndCreation();
  // Ending creation handles the messages that waited meanwhile: among them may be a close
  // that the user asked for while the program was starting, which has destroyed the window
  // (and let go of its components). Such a window gets no creation events and is not shown;
  // it counts as a window that closed itself.
  if (!platform::IsWindow(window_hwnd) || window.Handle() != window_hwnd) return true;

  auto* window_component = static_cast<WindowComponent*>(window.units[0].object.get());
  window_component->RaiseCreationEvents();
  if (!platform::IsWindow(window_hwnd)) return true;  // the window closed itself

  if ((window.units[0].unit.component()->flags & kUnitVisible) != 0) {
    int show = platform::kSwShow;
    if (!activate_only && runtime::RuntimeState::Current().program_kind != 0) {
      std::uint32_t start = window_component->start_position();
      show = start == 3   ? platform::kSwShowMaximized
             : start == 2 ? platform::kSwShowMinimized
                          : platform::kSwShow;
    }
    platform::ShowWindow(window_hwnd, show);
    // Showing a window makes it the active one, and its first component takes the focus.
    platform::SetFocus(window_hwnd);
  }

  if (modal) {
    for (FormWindow& other : windows_) {
      platform::Hwnd hwnd = other.Handle();
      if (&other == &window || !other.Alive() || !platform::IsWindowEnabled(hwnd)) continue;
      platform::EnableWindow(hwnd, false);
      window.disabled_for_modal.push_back(hwnd);
    }
  }

  platform::Hwnd focus = platform::GetFocus();
  for (std::size_t i = window.units.size(); i-- > 0;) {
    if (platform::Hwnd hwnd = HandleOf(window.units[i]); hwnd != platform::kNullHwnd) {
      platform::SendMessage(hwnd, kMsgWindowShown, 0, 0);
    }
  }
  if (platform::GetFocus() != focus && platform::IsWindow(focus)) platform::SetFocus(focus);
  window.loaded = true;
  return true;
}

void WindowFormSet::CreationFailed(FormWindow& window) {
  platform::Hwnd hwnd = window.Handle();
  for (UnitSlot& slot : window.units) {
    if (slot.object != nullptr) retired_.push_back(std::move(slot.object));
  }
  window.units.clear();
  if (platform::IsWindow(hwnd)) platform::DestroyWindow(hwnd);
  // Creation began by suspending events; a failed one must not leave them suspended.
  EndCreation();
  // A window that failed to be made anew has lost its old window too: when it was the last
  // one open, the loop ends as after a close.
  runtime::LoadedWindowDestroyed();
}

void WindowFormSet::WindowDestroyed(std::uint32_t window_id) {
  FormWindow* window = FindWindow(window_id);
  if (window == nullptr) return;
  for (platform::Hwnd hwnd : window->disabled_for_modal) {
    if (platform::IsWindow(hwnd)) platform::EnableWindow(hwnd, true);
  }
  window->disabled_for_modal.clear();
  // The component objects outlive this call: the window's own last message is still running.
  for (UnitSlot& slot : window->units) {
    slot.cursor = platform::kNullCursor;
    if (slot.object != nullptr) retired_.push_back(std::move(slot.object));
  }
  window->loaded = false;
  if (!window->replacing) runtime::LoadedWindowDestroyed();
}

}  // namespace quillan::ui
