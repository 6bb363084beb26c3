// The message loop with its idle callbacks, and the end of the loop when the last loaded
// window is gone.
#include <cstddef>
#include <cstdint>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"

namespace quillan::runtime {

namespace {

bool AnyLoadedWindowOpen(const RuntimeState& state) {
  return state.form_set != nullptr && state.form_set->AnyWindowOpen();
}

// Calls the idle callbacks, last registered first; entries whose window is gone are
// dropped instead. A callback may register further callbacks meanwhile.
void RunIdleCallbacks(RuntimeState& state) {
  for (std::size_t i = state.idle_callbacks.size(); i-- > 0;) {
    if (i >= state.idle_callbacks.size()) continue;
    IdleCallback entry = state.idle_callbacks[i];
    if (!platform::IsWindow(entry.window)) {
      state.idle_callbacks.erase(state.idle_callbacks.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    entry.callback(entry.data);
  }
}

// The framework's own idle processing: nothing of it needs more time.
bool FrameworkIdle(int /*idle_count*/) { return false; }

// The system's caret-blink timer tick.
constexpr std::uint32_t kWmSysTimer = 0x0118;

// Paint and timer-tick messages do not restart the idle processing.
bool IsNonIdleMessage(const platform::Message& message) {
  return message.message != platform::kWmPaint && message.message != kWmSysTimer;
}

// The loaded windows' keyboard handling first; then the usual translation and dispatch.
void Pump(const RuntimeState& state, const platform::Message& message) {
  if (state.form_set != nullptr && state.form_set->PreTranslateMessage(message)) return;
  platform::TranslateMessage(message);
  platform::DispatchMessage(message);
}

}  // namespace

void RunMessageLoop() {
  RuntimeState& state = RuntimeState::Current();
  state.loop_started = true;
  if (!AnyLoadedWindowOpen(state)) return;
  bool idle = true;
  int idle_count = 0;
  platform::Message message;
  for (;;) {
    while (idle &&
           !platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmNoRemove)) {
      RunIdleCallbacks(state);
      if (!FrameworkIdle(idle_count++)) idle = false;
    }
    do {
      if (platform::GetMessage(&message, platform::kNullHwnd, 0, 0) == 0) return;
      Pump(state, message);
      if (IsNonIdleMessage(message)) {
        idle = true;
        idle_count = 0;
      }
    } while (platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmNoRemove));
  }
}

void LoadedWindowDestroyed() {
  RuntimeState& state = RuntimeState::Current();
  if (state.loop_started && !AnyLoadedWindowOpen(state)) platform::PostQuitMessage(0);
}

void ProcessWaitingMessages() {
  platform::Message message;
  while (platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmNoRemove) &&
         message.message != platform::kWmQuit) {
    platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmRemove);
    Pump(RuntimeState::Current(), message);
  }
}

void AddIdleCallback(platform::Hwnd window, void (*callback)(void*), void* data) {
  RuntimeState::Current().idle_callbacks.push_back({window, callback, data});
}

}  // namespace quillan::runtime
