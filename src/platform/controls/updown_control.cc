/*
 * Keeps each up-down's range, position, buddy and held arrow in an UpDownState attached at
 * WM_NCCREATE. Every step, whether from a press, the repeat timer or the buddy's arrow keys, goes
 * through Step: it reads the buddy's number, asks the parent, moves the position and writes the
 * text back. Buddies are subclassed through a per-thread map from buddy to hook, so BuddyProc can
 * find both the up-down it serves and the procedure it replaced. A press sets `held` and arms the
 * repeat timer, and Release stops it and sends kSbEndScroll once. A call to the parent or to
 * SetFocus can destroy the control, so code after such a call fetches the state again.
 */
#include "platform/controls/updown_control.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/control_messages.h"
#include "platform/focus.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/timer.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace quillan::platform {
namespace {

// Id of the control's only timer, used for the first delay and for every repeat after it.
constexpr std::uintptr_t kRepeatTimer = 1;

struct UpDownState final : WindowData {
  // As a new Win32 up-down has them: the up arrow counts down from 100 to 0.
  std::int32_t lower = 100;
  std::int32_t upper = 0;
  // Starts at 0, the default range's `upper` end, so a new control is inside its range.
  std::int32_t position = 0;
  // kNullHwnd when there is no buddy or once it is destroyed, because BuddyProc clears it on the
  // buddy's WM_NCDESTROY.
  Hwnd buddy = kNullHwnd;
  // The arrow held down with the mouse: +1 towards `upper`, -1 towards `lower`, 0 none.
  int held = 0;
  // An arrow key in the buddy stepped and is not let go yet.
  bool key_held = false;
};

// Null before WM_NCCREATE attaches the state and after the window data is gone; every caller
// checks.
UpDownState* StateOf(Hwnd hwnd) { return GetWindowDataAs<UpDownState>(hwnd); }

std::uint32_t StyleOf(Hwnd hwnd) {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle));
}

// --- The number in the buddy's text ---------------------------------------------------------

// Optional spaces, an optional minus sign, digits (with "," between groups unless
// kUdsNoThousands), optional spaces; nothing else, and within 32 bits.
std::optional<std::int32_t> ParsePosition(std::string_view text, std::uint32_t style) {
  // A comma counts only when the style allows it and only after a digit, so ",5" is rejected while
  // "1,000" reads as 1000.
  const bool separators = (style & kUdsNoThousands) == 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  std::int64_t value = 0;
  bool digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      // The limit is 2^31 rather than INT32_MAX so that "-2147483648" survives until the sign is
      // applied; a positive 2147483648 is rejected below. Checking each digit also keeps the
      // 64-bit value from overflowing on long texts.
      if (value > std::int64_t{1} << 31) return std::nullopt;
      digits = true;
    } else if (c != ',' || !separators || !digits) {
      break;
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // An empty or all-space text, or anything left after the trailing spaces, is not a number.
  if (!digits || i != text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string FormatPosition(std::int32_t position, std::uint32_t style) {
  // The magnitude is taken in 64 bits because negating INT32_MIN in 32 bits overflows.
  const std::string digits = std::to_string(std::int64_t{position} < 0 ? -std::int64_t{position}
                                                                       : std::int64_t{position});
  std::string text = position < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose count to the end is a multiple of three: in 1234567
    // that is index 1 (six left) and index 4 (three left), giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0 && (style & kUdsNoThousands) == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// --- The range ------------------------------------------------------------------------------

std::int32_t Clamp(const UpDownState& state, std::int64_t position) {
  // `lower` may lie above `upper` (a new control has 100 and 0), so the bounds are ordered first;
  // the 64-bit argument lets callers pass from + delta without overflow.
  const std::int32_t low = std::min(state.lower, state.upper);
  const std::int32_t high = std::max(state.lower, state.upper);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, low, high));
}

// Where a step of `delta` from `from` lands: within the range, or round to its other end with
// kUdsWrap when `from` was at the end it steps past.
std::int32_t StepTarget(const UpDownState& state, std::uint32_t style, std::int32_t from,
                        std::int32_t delta) {
  const std::int32_t low = std::min(state.lower, state.upper);
  const std::int32_t high = std::max(state.lower, state.upper);
  const std::int64_t to = std::int64_t{from} + delta;
  // Wrapping happens only from a position inside the range, and a number outside it is clamped
  // instead. With 0..100, 100 + 1 wraps to 0, while 150 + 1 becomes 100.
  if ((style & kUdsWrap) != 0 && from >= low && from <= high) {
    if (to > high) return low;
    if (to < low) return high;
  }
  return Clamp(state, to);
}

// --- Telling the parent ---------------------------------------------------------------------

void SendScroll(Hwnd hwnd, std::uint16_t code, std::int32_t position) {
  Hwnd parent = GetParent(hwnd);
  if (parent == kNullHwnd) return;
  const std::uint32_t message = (StyleOf(hwnd) & kUdsHorz) != 0 ? kWmHScroll : kWmVScroll;
  // The position is cut to 16 bits to fit into wparam beside the code, and lparam carries this
  // control's handle so the parent can tell which up-down scrolled.
  SendMessage(parent, message, MakeWParam(code, static_cast<std::uint16_t>(position)),
              HwndToLParam(hwnd));
}

// The control and every window it sits in are enabled.
bool TakesInput(Hwnd hwnd) {
  // Walks up through the parents, so a disabled ancestor blocks input even when the control itself
  // is enabled.
  for (Hwnd window = hwnd; window != kNullHwnd; window = GetParent(window)) {
    if (!IsWindowEnabled(window)) return false;
  }
  return true;
}

void SetBuddyText(Hwnd hwnd, const UpDownState& state) {
  if ((StyleOf(hwnd) & kUdsSetBuddyInt) == 0 || !IsWindow(state.buddy)) return;
  const std::string text = FormatPosition(state.position, StyleOf(hwnd));
  // Compares first, so an unchanged text is not set again.
  if (GetWindowText(state.buddy) != text) SetWindowText(state.buddy, text);
}

// One step towards `upper` (+1) or `lower` (-1), as the user asks for it.
void Step(Hwnd hwnd, int direction) {
  UpDownState* state = StateOf(hwnd);
  if (state == nullptr || !TakesInput(hwnd)) return;
  const std::uint32_t style = StyleOf(hwnd);
  const bool sets_text = (style & kUdsSetBuddyInt) != 0 && IsWindow(state->buddy);
  std::string old_text;
  std::int32_t from = state->position;
  if (sets_text) {
    old_text = GetWindowText(state->buddy);
    // A text that is not a number leaves `from` at the kept position. A number outside the range
    // is still stepped from, with StepTarget clamping it, but it is not stored.
    if (std::optional<std::int32_t> typed = ParsePosition(old_text, style)) {
      from = *typed;
      // The number the user sees is the position, when the range has it.
      if (Clamp(*state, from) == from) state->position = from;
    }
  }
  // With an inverted range the arrow's sign flips. For the default 100..0, the arrow towards
  // `upper` (direction +1) gives delta -1, so 50 becomes 49.
  const std::int32_t delta = state->upper >= state->lower ? direction : -direction;
  // At the end of the range, with the number shown, there is nothing to step.
  if (StepTarget(*state, style, from, delta) == from &&
      (!sets_text || old_text == FormatPosition(from, style))) {
    return;
  }

  NmUpDown record;
  record.header.from = hwnd;
  record.header.id = static_cast<std::uintptr_t>(GetWindowLongPtr(hwnd, kGwlpId));
  record.header.code = kUdnDeltaPos;
  record.position = from;
  record.delta = delta;
  if (Hwnd parent = GetParent(hwnd); parent != kNullHwnd) {
    // A non-zero reply refuses the step. Otherwise the parent may have rewritten record.delta, and
    // the move below uses it. Without a parent the step simply goes ahead.
    if (SendMessage(parent, kWmNotify, record.header.id, reinterpret_cast<LParam>(&record)) != 0) {
      return;  // refused
    }
  }
  // The parent may have changed the control meanwhile, or destroyed it.
  state = StateOf(hwnd);
  if (state == nullptr) return;
  // `style` was read before the notification, so a style change made by the parent does not alter
  // this step's wrap rule.
  const std::int32_t to = StepTarget(*state, style, from, record.delta);
  state->position = to;
  // Taken before SetBuddyText rewrites the text, so a step that only corrects the text still sends
  // kSbThumbPosition.
  const bool text_changes =
      (StyleOf(hwnd) & kUdsSetBuddyInt) != 0 && IsWindow(state->buddy) &&
      GetWindowText(state->buddy) != FormatPosition(to, StyleOf(hwnd));
  SetBuddyText(hwnd, *state);
  if (to != from || text_changes) SendScroll(hwnd, kSbThumbPosition, to);
}

// --- The buddy's arrow keys -----------------------------------------------------------------

// A buddy that takes the arrow keys is subclassed: the hook keeps the procedure it replaced,
// which stays in the chain after the up-down goes if someone subclassed the buddy later.
struct BuddyHook {
  Hwnd updown = kNullHwnd;
  WindowProc previous = nullptr;
};
// Keyed by buddy, with one map per thread, so a hook made on one thread is not seen from another.
thread_local std::map<Hwnd, BuddyHook> buddy_hooks;

LResult BuddyProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  auto it = buddy_hooks.find(hwnd);
  if (it == buddy_hooks.end()) return DefWindowProc(hwnd, message, wparam, lparam);
  // Copied because the entry may be erased below while `previous` is still needed for the final
  // call.
  const BuddyHook hook = it->second;
  // On the buddy's last message the entry goes and the up-down forgets its buddy. The message
  // still reaches the previous procedure.
  if (message == kWmNcDestroy) {
    buddy_hooks.erase(it);
    if (UpDownState* state = StateOf(hook.updown); state != nullptr && state->buddy == hwnd) {
      state->buddy = kNullHwnd;
    }
  } else if (hook.updown != kNullHwnd && (StyleOf(hook.updown) & kUdsArrowKeys) != 0 &&
             (wparam == kVkUp || wparam == kVkDown)) {
    // Each key-down steps once and is consumed, so the buddy's own procedure never sees Up or Down
    // while the style is set, even when the control is disabled.
    if (message == kWmKeyDown) {
      if (UpDownState* state = StateOf(hook.updown); state != nullptr && TakesInput(hook.updown)) {
        state->key_held = true;
        Step(hook.updown, wparam == kVkUp ? 1 : -1);
      }
      return 0;
    }
    // A key-up ends the scroll once, only if a key step was made, and is then passed on.
    if (message == kWmKeyUp) {
      if (UpDownState* state = StateOf(hook.updown); state != nullptr && state->key_held) {
        state->key_held = false;
        SendScroll(hook.updown, kSbEndScroll, state->position);
      }
    }
  }
  return CallWindowProc(hook.previous, hwnd, message, wparam, lparam);
}

void Hook(Hwnd updown, Hwnd buddy) {
  if (!IsWindow(buddy)) return;
  auto it = buddy_hooks.find(buddy);
  // An already hooked buddy is only re-pointed, because subclassing it again would make BuddyProc
  // its own previous procedure and it would call itself without end.
  if (it != buddy_hooks.end()) {
    it->second.updown = updown;
    return;
  }
  auto previous = reinterpret_cast<WindowProc>(
      SetWindowLongPtr(buddy, kGwlpWndProc, reinterpret_cast<LongPtr>(&BuddyProc)));
  buddy_hooks[buddy] = BuddyHook{updown, previous};
}

void Unhook(Hwnd updown, Hwnd buddy) {
  auto it = buddy_hooks.find(buddy);
  if (it == buddy_hooks.end() || it->second.updown != updown) return;
  // The old procedure is restored only while BuddyProc is still the outermost one. If something
  // subclassed the buddy since, restoring would drop that procedure, so the entry stays as a
  // pass-through with no up-down.
  if (IsWindow(buddy) &&
      GetWindowLongPtr(buddy, kGwlpWndProc) == reinterpret_cast<LongPtr>(&BuddyProc)) {
    SetWindowLongPtr(buddy, kGwlpWndProc, reinterpret_cast<LongPtr>(it->second.previous));
    buddy_hooks.erase(it);
  } else {
    it->second.updown = kNullHwnd;
  }
}

// --- Messages -------------------------------------------------------------------------------

void Release(Hwnd hwnd, UpDownState& state) {
  // Only a held arrow is released, so kSbEndScroll goes out once per press however many release
  // messages arrive.
  if (state.held == 0) return;
  state.held = 0;
  KillTimer(hwnd, kRepeatTimer);
  SendScroll(hwnd, kSbEndScroll, state.position);
}

void OnLeftButtonDown(Hwnd hwnd, LParam position) {
  UpDownState* state = StateOf(hwnd);
  if (state == nullptr || !TakesInput(hwnd)) return;
  Rect client;
  GetClientRect(hwnd, &client);
  const auto value = static_cast<std::uintptr_t>(position);
  // The coordinates are signed 16-bit halves of lparam, so a point left of or above the control is
  // negative.
  const int x = static_cast<std::int16_t>(LoWord(value));
  const int y = static_cast<std::int16_t>(HiWord(value));
  // Vertically, the top half (y 0..9 of a 20-pixel height) steps towards `upper`; horizontally,
  // the right half does.
  const bool towards_upper = (StyleOf(hwnd) & kUdsHorz) != 0 ? x >= client.Width() / 2
                                                              : y < client.Height() / 2;
  // The number is typed and read in the buddy: an edit buddy keeps the keyboard.
  if (IsWindow(state->buddy) && GetControlKind(state->buddy) == ControlKind::kEdit) {
    SetFocus(state->buddy);
  }
  // SetFocus runs focus handling that may destroy this control, so the state is fetched again.
  state = StateOf(hwnd);
  if (state == nullptr) return;
  state->held = towards_upper ? 1 : -1;
  Step(hwnd, state->held);
  // Step may have let the parent destroy the control, so no timer is set for a dead window. The
  // first repeat waits the longer delay.
  if (StateOf(hwnd) != nullptr) SetTimer(hwnd, kRepeatTimer, kUpDownFirstRepeatMs);
}

LResult SetBuddy(Hwnd hwnd, UpDownState& state, Hwnd buddy) {
  const Hwnd previous = state.buddy;
  // Setting the same buddy again leaves the existing hook untouched.
  if (previous == buddy) return static_cast<LResult>(previous);
  if (previous != kNullHwnd) Unhook(hwnd, previous);
  // An invalid handle clears the buddy; the previous buddy is returned either way.
  state.buddy = IsWindow(buddy) ? buddy : kNullHwnd;
  if (state.buddy != kNullHwnd) Hook(hwnd, state.buddy);
  return static_cast<LResult>(previous);
}

LResult Handle(Hwnd hwnd, UpDownState& state, std::uint32_t message, WParam wparam,
               LParam lparam) {
  switch (message) {
    case kUdmSetBuddy:
      return SetBuddy(hwnd, state, HwndFromParam(wparam));
    case kUdmGetBuddy:
      return static_cast<LResult>(state.buddy);
    case kUdmSetRange32:
      // Both ends are stored as given, in either order, and Clamp and StepTarget order them when
      // they are used.
      state.lower = static_cast<std::int32_t>(wparam);
      state.upper = static_cast<std::int32_t>(lparam);
      return 0;
    case kUdmGetRange32:
      if (wparam != 0) *reinterpret_cast<int*>(wparam) = state.lower;
      if (lparam != 0) *reinterpret_cast<int*>(lparam) = state.upper;
      return 0;
    case kUdmSetPos32: {
      const std::int32_t previous = state.position;
      // Returns the old position; the new one is clamped into the range and shown in the buddy.
      state.position = Clamp(state, static_cast<std::int32_t>(lparam));
      SetBuddyText(hwnd, state);
      return previous;
    }
    case kUdmGetPos32: {
      // With a number buddy the text decides. A valid in-range number becomes the position;
      // otherwise the kept position is returned and the error flag is set.
      bool error = false;
      if ((StyleOf(hwnd) & kUdsSetBuddyInt) != 0 && IsWindow(state.buddy)) {
        std::optional<std::int32_t> typed = ParsePosition(GetWindowText(state.buddy), StyleOf(hwnd));
        if (typed && Clamp(state, *typed) == *typed) {
          state.position = *typed;
        } else {
          error = true;
        }
      }
      if (lparam != 0) *reinterpret_cast<bool*>(lparam) = error;
      return state.position;
    }
    case kWmLButtonDown:
    // A double click counts as another press, so quick clicks each step.
    case kWmLButtonDblClk:
      OnLeftButtonDown(hwnd, lparam);
      return 0;
    case kWmLButtonUp:
      Release(hwnd, state);
      return 0;
    case kWmMouseMove:
      // The button came up where this control did not see it.
      if ((wparam & kMkLButton) == 0) Release(hwnd, state);
      return 0;
    case kWmTimer:
      if (wparam != kRepeatTimer) return 0;
      // A repeat with no arrow held, or after the control or an ancestor was disabled, stops the
      // timer instead of stepping.
      if (state.held == 0 || !TakesInput(hwnd)) {
        Release(hwnd, state);
        return 0;
      }
      Step(hwnd, state.held);
      // Re-armed at the shorter repeat interval once the first delay has passed.
      if (StateOf(hwnd) != nullptr) SetTimer(hwnd, kRepeatTimer, kUpDownRepeatMs);
      return 0;
    case kWmEnable:
      if (wparam == 0) Release(hwnd, state);
      return 0;
    case kWmDestroy:
      // Unhooking here restores the buddy's procedure while the control's state still exists.
      KillTimer(hwnd, kRepeatTimer);
      SetBuddy(hwnd, state, kNullHwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wparam, lparam);
  }
}

}  // namespace

WindowClass UpDownControlClass() {
  WindowClass updown;
  updown.class_name = kUpDownClass;
  updown.window_proc = UpDownControlProc;
  updown.kind = ControlKind::kWindow;
  return updown;
}

LResult UpDownControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  // Attached at WM_NCCREATE so that every later message, WM_CREATE included, finds the state.
  if (message == kWmNcCreate) {
    SetWindowData(hwnd, std::make_unique<UpDownState>());
    return DefWindowProc(hwnd, message, wparam, lparam);
  }
  UpDownState* state = StateOf(hwnd);
  // Messages that come with no state attached get default handling.
  if (state == nullptr) return DefWindowProc(hwnd, message, wparam, lparam);
  return Handle(hwnd, *state, message, wparam, lparam);
}

}  // namespace quillan::platform
