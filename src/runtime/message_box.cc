/*
 * Shows runtime message boxes through the handler installed in the running runtime state, or
 * otherwise through the platform's box with no owner.
 */
#include "runtime/message_box.h"

#include "platform/message_box.h"
#include "runtime/runtime_state.h"

namespace quillan::runtime {

int ShowMessageBox(const char* text, const char* caption, std::uint32_t style) {
  RuntimeState* state = RuntimeState::CurrentOrNull();
  if (state != nullptr && state->message_box) return state->message_box(text, caption, style);
  return platform::MessageBox(platform::kNullHwnd, text, caption, style);
}

}  // namespace quillan::runtime
