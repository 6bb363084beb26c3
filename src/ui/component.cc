/*
 * Gives each component data type a base that takes over its platform window and routes that
 * window's messages to the component. Attach stores the component in the window's user data and
 * swaps in SubclassProc. SubclassProc then finds the component there, offers each message to
 * HandleMessage and passes unanswered ones to the saved class procedure. On WM_NCDESTROY, or in
 * the destructor, the component lets go of the window. A shared depth counter records when message
 * handling or an event raised through the runtime is on the stack. Helpers for reflecting child
 * notifications, border styles and fonts complete it.
 */
#include "ui/component.h"

#include <algorithm>

#include "platform/control_messages.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "runtime/library.h"
#include "ui/event_record.h"
#include "ui/resource/log_font.h"

namespace quillan::ui {

Component::Component(std::uint32_t window_id, std::uint32_t unit_id)
    : window_id_(window_id), unit_id_(unit_id) {}

Component::~Component() {
  // A component that goes while its window lives (re-creation destroys the window first, so
  // this is a component dropped on a failed creation) leaves the window its own procedure.
  if (platform::IsWindow(hwnd_) && platform::GetWindowLongPtr(hwnd_, platform::kGwlpUserData) ==
                                       reinterpret_cast<platform::LongPtr>(this)) {
    platform::SetWindowLongPtr(hwnd_, platform::kGwlpWndProc,
                               reinterpret_cast<platform::LongPtr>(original_proc_));
    platform::SetWindowLongPtr(hwnd_, platform::kGwlpUserData, 0);
  }
}

void Component::Attach(platform::Hwnd hwnd) {
  hwnd_ = hwnd;
  // The user data is set before the procedure is swapped, so the first message that reaches
  // SubclassProc already finds the component.
  platform::SetWindowLongPtr(hwnd, platform::kGwlpUserData,
                             reinterpret_cast<platform::LongPtr>(this));
  // SetWindowLongPtr answers the previous procedure, which is kept for CallOriginal and for
  // passing messages on.
  original_proc_ = reinterpret_cast<platform::WindowProc>(platform::SetWindowLongPtr(
      hwnd, platform::kGwlpWndProc, reinterpret_cast<platform::LongPtr>(&SubclassProc)));
}

std::optional<platform::LResult> Component::HandleMessage(std::uint32_t message,
                                                          platform::WParam wparam,
                                                          platform::LParam lparam) {
  return ReflectToChild(hwnd_, message, wparam, lparam);
}

platform::LResult Component::CallOriginal(std::uint32_t message, platform::WParam wparam,
                                          platform::LParam lparam) {
  return platform::CallWindowProc(original_proc_, hwnd_, message, wparam, lparam);
}

platform::LResult Component::SubclassProc(platform::Hwnd hwnd, std::uint32_t message,
                                          platform::WParam wparam, platform::LParam lparam) {
  auto* self =
      reinterpret_cast<Component*>(platform::GetWindowLongPtr(hwnd, platform::kGwlpUserData));
  // A window whose component has let go of it (user data 0) falls back to default handling.
  if (self == nullptr) return platform::DefWindowProc(hwnd, message, wparam, lparam);
  // The class procedure is taken before HandleMessage runs, so the calls below do not read the
  // component again after the handler.
  platform::WindowProc original = self->original_proc_;
  struct Depth {
    Depth() { ++handling_depth_; }
    ~Depth() { --handling_depth_; }
  } depth;
  // The component's answer to WM_NCDESTROY is ignored; the class procedure always gets this
  // message.
  if (message == platform::kWmNcDestroy) {
    // The window's last message: the component stays (the form set owns it) but lets go of
    // the window, which answers with its class procedure from here on.
    self->HandleMessage(message, wparam, lparam);
    self->hwnd_ = platform::kNullHwnd;
    platform::SetWindowLongPtr(hwnd, platform::kGwlpUserData, 0);
    return platform::CallWindowProc(original, hwnd, message, wparam, lparam);
  }
  if (std::optional<platform::LResult> answer = self->HandleMessage(message, wparam, lparam)) {
    return *answer;
  }
  return platform::CallWindowProc(original, hwnd, message, wparam, lparam);
}

bool Component::RaiseEvent(std::int32_t event, std::initializer_list<std::int32_t> args,
                           std::optional<std::int32_t>* result) {
  // Compiled code runs inside: this component must outlive whatever it does.
  ++handling_depth_;
  struct Leave {
    ~Leave() { --handling_depth_; }
  } leave;
  EventRecord record;
  record.window_id = window_id_;
  record.unit_id = unit_id_;
  record.event = event;
  // At most 5 arguments fit the record: with 7 given, only the first 5 are copied.
  record.arg_count = static_cast<std::int32_t>(std::min<std::size_t>(args.size(), 5));
  std::copy_n(args.begin(), record.arg_count, record.args);
  bool ran = runtime::RuntimeCallbackEntry(runtime::kRequestRaiseEvent,
                                           reinterpret_cast<std::intptr_t>(&record), 0) != 0;
  // The result is written only when the handler reported one; otherwise the caller's optional is
  // left as it was.
  if (result != nullptr && record.has_result != 0) *result = record.result;
  return ran;
}

std::optional<platform::LResult> ReflectToChild(platform::Hwnd self, std::uint32_t message,
                                                platform::WParam wparam, platform::LParam lparam) {
  if (message != platform::kWmCommand && message != platform::kWmNotify) return std::nullopt;
  platform::Hwnd child = platform::kNullHwnd;
  if (message == platform::kWmCommand) {
    // For WM_COMMAND the lparam is the sending control's window; for WM_NOTIFY it points to a
    // header naming the sender, and a zero lparam leaves no sender.
    child = platform::HwndFromParam(static_cast<std::uintptr_t>(lparam));
  } else if (lparam != 0) {
    child = reinterpret_cast<const platform::NotifyHeader*>(lparam)->from;
  }
  // Only direct children other than self are answered, so a message reflected to a child that
  // comes back to it is not sent again.
  if (child == platform::kNullHwnd || child == self || platform::GetParent(child) != self) {
    return std::nullopt;
  }
  return platform::SendMessage(child, message, wparam, lparam);
}

BorderStyles BorderStylesOf(std::int64_t border) {
  switch (border) {
    case 1:
      return {0, platform::kWsExClientEdge};
    case 2:
      return {0, platform::kWsExDlgModalFrame};
    case 3:
      return {0, platform::kWsExStaticEdge};
    case 4:
      return {0, platform::kWsExClientEdge | platform::kWsExDlgModalFrame};
    case 5:
      return {platform::kWsBorder, 0};
    default:
      // Choice 0 and any unknown value give no border styles.
      return {};
  }
}

void ApplyBorder(platform::Hwnd hwnd, std::int64_t border) {
  constexpr std::uint32_t kEdges =
      platform::kWsExClientEdge | platform::kWsExDlgModalFrame | platform::kWsExStaticEdge;
  BorderStyles styles = BorderStylesOf(border);
  auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(hwnd, platform::kGwlStyle));
  auto ex_style =
      static_cast<std::uint32_t>(platform::GetWindowLongPtr(hwnd, platform::kGwlExStyle));
  // WS_BORDER and all three edge styles are cleared before the new ones are added, so moving from
  // choice 4 to choice 1 drops the modal frame.
  platform::SetWindowLongPtr(hwnd, platform::kGwlStyle,
                             (style & ~platform::kWsBorder) | styles.style);
  platform::SetWindowLongPtr(hwnd, platform::kGwlExStyle, (ex_style & ~kEdges) | styles.ex_style);
  // The frame-changed flag makes the window recompute its frame without moving, sizing or
  // reordering it.
  platform::SetWindowPos(hwnd, platform::kNullHwnd, 0, 0, 0, 0,
                         platform::kSwpNoSize | platform::kSwpNoMove | platform::kSwpNoZOrder |
                             platform::kSwpNoActivate | platform::kSwpFrameChanged);
}

platform::HFont FontFromBlock(std::span<const std::uint8_t> block) {
  const std::optional<LogFont> font = ReadLogFont(block);
  // An unreadable block, such as the empty block of the default font, gives the shared default GUI
  // font, and callers must not delete that font.
  return font ? platform::CreateFontIndirect(*font) : platform::DefaultGuiFont();
}

std::vector<std::uint8_t> BlockFromFont(const platform::LogFont& font) {
  return WriteLogFont(font);
}

}  // namespace quillan::ui
