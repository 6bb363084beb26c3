/*
 * Keeps the process-wide table of window classes in the layer state, keyed by the class name
 * lowered in ASCII so that lookups ignore case. Each of the three functions holds the state mutex
 * for its whole run, so registration, removal and lookup may come from any thread.
 */
#include "platform/window_class.h"

#include <memory>
#include <mutex>

#include "platform/layer_state.h"

namespace quillan::platform {

std::uint16_t RegisterClass(const WindowClass& window_class) {
  if (window_class.class_name.empty() || window_class.window_proc == nullptr) return 0;
  internal::LayerState& state = internal::State();
  std::lock_guard lock(state.mutex);
  std::string key = internal::LowerAscii(window_class.class_name);
  if (state.classes.contains(key)) return 0;
  auto record = std::make_unique<internal::ClassRecord>();
  record->info = window_class;
  state.classes.emplace(std::move(key), std::move(record));
  // The atom is the counter's value before the increment, so successive registrations get
  // successive atoms.
  return state.next_atom++;
}

bool UnregisterClass(std::string_view class_name) {
  internal::LayerState& state = internal::State();
  std::lock_guard lock(state.mutex);
  auto it = state.classes.find(internal::LowerAscii(class_name));
  // A class whose window_count is above zero stays registered, and the call reports false just as
  // for an unknown name.
  if (it == state.classes.end() || it->second->window_count > 0) return false;
  state.classes.erase(it);
  return true;
}

bool GetClassInfo(std::string_view class_name, WindowClass* window_class) {
  internal::LayerState& state = internal::State();
  std::lock_guard lock(state.mutex);
  auto it = state.classes.find(internal::LowerAscii(class_name));
  if (it == state.classes.end()) return false;
  *window_class = it->second->info;
  return true;
}

}  // namespace quillan::platform
