// A window's keyboard handling, before a message is dispatched: keys of a disabled window are
// dropped; components that ask for it see the message first; then, unless the focused
// component claims the key, Tab and Shift+Tab move the focus, Enter goes to a default button
// (or moves the focus when the window's Enter option is on), Escape closes the window when its
// Escape option is on, the arrow keys move between option-style buttons, and F1 opens the
// window's help file when its help option is on.
#include <string>

#include "platform/control_messages.h"
#include "platform/focus.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/open_document.h"
#include "platform/styles.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "runtime/library.h"
#include "runtime/runtime_state.h"
#include "ui/component_interface.h"
#include "ui/window_component.h"
#include "ui/window_form_set.h"

namespace quillan::ui {
namespace {

// Types whose components see their window's messages first, and option-style buttons.
constexpr std::uint32_t kTypePreTranslates = 0x20;
constexpr std::uint32_t kTypeOptionButton = 0x400;

platform::Hwnd TopLevelOf(platform::Hwnd hwnd) {
  while ((platform::GetWindowLongPtr(hwnd, platform::kGwlStyle) & platform::kWsChild) != 0) {
    platform::Hwnd parent = platform::GetParent(hwnd);
    if (parent == platform::kNullHwnd) break;
    hwnd = parent;
  }
  return hwnd;
}

const runtime::DataTypeEntry* TypeOfSlot(const UnitSlot& slot) {
  const ComponentUnit* unit = slot.unit.component();
  return unit == nullptr ? nullptr : runtime::FindDataType(unit->type_tag);
}

// The help file: the window's own, or the program's file name with the extension "hlp".
std::string HelpFile(const WindowData& data) {
  if (!data.help_file.empty()) return data.help_file;
  const runtime::RuntimeState& state = runtime::RuntimeState::Current();
  std::string name = state.program_file_name;
  std::size_t dot = name.rfind('.');
  name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".hlp";
  return state.program_directory.empty() ? name : state.program_directory + "/" + name;
}

// The next (or previous) focusable component whose type is an option-style button.
platform::Hwnd NextOptionButton(FormWindow& window, platform::Hwnd root, platform::Hwnd from,
                                bool previous) {
  platform::Hwnd candidate = from;
  for (std::size_t steps = 0; steps < window.units.size(); ++steps) {
    candidate = platform::GetNextDlgTabItem(root, candidate, previous);
    if (candidate == platform::kNullHwnd || candidate == from) return platform::kNullHwnd;
    for (const UnitSlot& slot : window.units) {
      const runtime::DataTypeEntry* type = TypeOfSlot(slot);
      if (slot.object != nullptr && slot.object->hwnd() == candidate && type != nullptr &&
          (type->flags & kTypeOptionButton) != 0) {
        return candidate;
      }
    }
  }
  return platform::kNullHwnd;
}

}  // namespace

bool WindowFormSet::PreTranslateMessage(const platform::Message& message) {
  ReleaseRetired();
  if (message.hwnd == platform::kNullHwnd) return false;
  platform::Hwnd root = TopLevelOf(message.hwnd);
  FormWindow* window = nullptr;
  for (FormWindow& candidate : windows_) {
    if (candidate.Alive() && candidate.Handle() == root) window = &candidate;
  }
  if (window == nullptr) return false;

  bool key = message.message >= platform::kWmKeyFirst && message.message <= platform::kWmKeyLast;
  if (key && !platform::IsWindowEnabled(root)) return true;

  for (UnitSlot& slot : window->units) {
    const runtime::DataTypeEntry* type = TypeOfSlot(slot);
    if (slot.object == nullptr || type == nullptr || (type->flags & kTypePreTranslates) == 0) {
      continue;
    }
    auto pre_translate = FindOperation<PreTranslateOperation>(type, kOpPreTranslate);
    if (pre_translate != nullptr && pre_translate(slot.object.get(), message)) return true;
  }
  if (message.message != platform::kWmKeyDown) return false;

  platform::Hwnd focus = platform::GetFocus();
  UnitSlot* focused = nullptr;
  for (UnitSlot& slot : window->units) {
    if (slot.object != nullptr && slot.object->hwnd() == focus) focused = &slot;
  }
  if (focused != nullptr) {
    auto claims = FindOperation<ClaimsKeyOperation>(TypeOfSlot(*focused), kOpEditBoxExtra);
    if (claims != nullptr && claims(focused->object.get(), message)) return false;
  }
  auto* window_component = static_cast<WindowComponent*>(window->WindowObject());
  bool shift = platform::GetKeyState(platform::kVkShift) < 0;
  switch (message.wparam) {
    case platform::kVkTab: {
      platform::Hwnd next = platform::GetNextDlgTabItem(root, focus, shift);
      if (next != platform::kNullHwnd) platform::SetFocus(next);
      return true;
    }
    case platform::kVkReturn:
    case platform::kVkEscape:
      // An open drop-down list takes Enter and Escape to close itself.
      if (platform::GetControlKind(focus) == platform::ControlKind::kComboBox &&
          platform::SendMessage(focus, platform::kCbGetDroppedState, 0, 0) != 0) {
        return false;
      }
      if (message.wparam == platform::kVkEscape) {
        if (!window_component->escape_closes()) return false;
        platform::SendMessage(root, platform::kWmClose, 0, 0);
        return true;
      }
      if (focused != nullptr && focused->object->ActOnEnter()) return true;
      for (UnitSlot& slot : window->units) {
        if (slot.object != nullptr && &slot != focused && slot.object->ActOnEnter()) return true;
      }
      if (!window_component->enter_moves_focus()) return false;
      if (platform::Hwnd next = platform::GetNextDlgTabItem(root, focus, shift);
          next != platform::kNullHwnd) {
        platform::SetFocus(next);
      }
      return true;
    case platform::kVkLeft:
    case platform::kVkUp:
    case platform::kVkRight:
    case platform::kVkDown: {
      const runtime::DataTypeEntry* type = focused == nullptr ? nullptr : TypeOfSlot(*focused);
      if (type == nullptr || (type->flags & kTypeOptionButton) == 0) return false;
      bool backwards = message.wparam == platform::kVkLeft || message.wparam == platform::kVkUp;
      if (platform::Hwnd next = NextOptionButton(*window, root, focus, backwards);
          next != platform::kNullHwnd) {
        platform::SetFocus(next);
      }
      return true;
    }
    case platform::kVkF1:
      if (!window_component->help_key()) return false;
      platform::OpenDocument(HelpFile(window_component->data()));
      return true;
    default:
      return false;
  }
}

}  // namespace quillan::ui
