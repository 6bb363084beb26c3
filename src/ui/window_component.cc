/*
 * Builds a top-level form window from decoded WindowData and keeps it in step with that data.
 * Create decodes the data, makes sure the form class exists and constructs the component; the
 * constructor chooses an owner, derives styles with WindowStylesOf, places the window and applies
 * font, colours, icon and topmost state. HandleMessage then turns close, size, focus and
 * destruction messages into component events and child relayouts. SetProperty and GetProperty map
 * property indexes 0 to 23 onto data_ fields, re-deriving the frame styles whenever a field they
 * depend on changes, and GetData writes data_ back with the live caption.
 */
#include "ui/window_component.h"

#include <utility>

#include "platform/focus.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/system_metrics.h"
#include "platform/window.h"
#include "platform/window_class.h"
#include "runtime/library.h"
#include "runtime/runtime_state.h"

namespace quillan::ui {
namespace {

constexpr char kFormClass[] = "QuillanForm";

// The class procedure leaves every message to the default handling.
platform::LResult FormClassProc(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wparam,
                                platform::LParam lparam) {
  return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

// The class is registered only when GetClassInfo does not already find it, so calling this on
// every Create registers it just once per process.
void RegisterFormClass() {
  platform::WindowClass existing;
  if (platform::GetClassInfo(kFormClass, &existing)) return;
  platform::WindowClass form_class;
  form_class.class_name = kFormClass;
  form_class.window_proc = FormClassProc;
  platform::RegisterClass(form_class);
}

// Borders 1, 3 and 5 get a sizing frame, and only they allow starting maximised; border 4, for
// example, is a fixed tool window.
bool Resizable(std::uint32_t border) { return border == 1 || border == 3 || border == 5; }

// Cuts the bytes at the first NUL; when there is none, find yields npos and substr keeps the whole
// string.
std::string TextOf(const PropertyValue& value) {
  return value.bytes.substr(0, value.bytes.find('\0'));
}

}  // namespace

// Example: border 4 with caption "Tools" and a control box gives dialog frame, caption and system
// menu plus the tool-window ex style, but no thick frame and no maximised start. Border 0 gives a
// bare popup with no frame bits at all.
WindowStyles WindowStylesOf(const WindowData& data, bool has_owner) {
  WindowStyles styles;
  // An owned window is always a popup, whatever its border.
  styles.style = platform::kWsClipChildren | (has_owner ? platform::kWsPopup : 0);
  if (data.border == 0) {
    styles.style |= platform::kWsPopup;
  } else {
    styles.style |= platform::kWsDlgFrame;
    if (!data.caption.empty() || data.control_box != 0) styles.style |= platform::kWsCaption;
    if (Resizable(data.border)) styles.style |= platform::kWsThickFrame;
    if (data.border == 3 || data.border == 4) styles.ex_style |= platform::kWsExToolWindow;
    if (data.border == 5 || data.border == 6) styles.ex_style |= platform::kWsExClientEdge;
  }
  if (data.control_box != 0) styles.style |= platform::kWsSysMenu;
  if (data.minimise_button != 0) styles.style |= platform::kWsMinimizeBox;
  if (data.maximise_button != 0) styles.style |= platform::kWsMaximizeBox;
  if (data.start_position == 2) styles.style |= platform::kWsMinimize;
  if (data.start_position == 3 && Resizable(data.border)) styles.style |= platform::kWsMaximize;
  return styles;
}

// Yields nullptr both for data that does not decode and for a window that could not be created; in
// the latter case the half-built component is deleted here.
WindowComponent* WindowComponent::Create(const CreateParams& params) {
  std::optional<WindowData> data = ReadWindowData(params.data);
  if (!data) return nullptr;
  RegisterFormClass();
  auto* component = new WindowComponent(params, std::move(*data));
  if (component->hwnd() == platform::kNullHwnd) {
    delete component;
    return nullptr;
  }
  return component;
}

WindowComponent::WindowComponent(const CreateParams& params, WindowData data)
    : Component(params.window_id, params.unit_id), data_(std::move(data)) {
  platform::Hwnd owner = params.parent;
  const runtime::RuntimeState* state = runtime::RuntimeState::CurrentOrNull();
  // Without a taskbar button of its own, a window rides on the runtime's hidden window.
  if (owner == platform::kNullHwnd && (data_.own_taskbar_button == 0 || params.modal) &&
      state != nullptr && state->program_kind != 0) {
    owner = state->runtime_window;
  }
  WindowStyles styles = WindowStylesOf(data_, owner != platform::kNullHwnd);
  int left = params.left;
  int top = params.top;
  // Start position 1 centres on the primary screen: a 800x600 window on a 1920x1080 screen starts
  // at left 560, top 240.
  if (data_.start_position == 1) {
    left = (platform::GetSystemMetrics(platform::kSmCxScreen) - params.width) / 2;
    top = (platform::GetSystemMetrics(platform::kSmCyScreen) - params.height) / 2;
  }
  // The caller's extra style bits are added on top of the derived ones.
  platform::Hwnd hwnd = platform::CreateWindowEx(styles.ex_style, kFormClass, data_.caption,
                                                 styles.style | params.extra_style, left, top,
                                                 params.width, params.height, owner, 0);
  // On failure the constructor returns without Attach, leaving hwnd() null, which is what Create
  // checks.
  if (hwnd == platform::kNullHwnd) return;
  Attach(hwnd);
  platform::SendMessage(hwnd, platform::kWmSetFont,
                        static_cast<platform::WParam>(platform::DefaultGuiFont()), 0);
  platform::SetWindowColors(hwnd, platform::kDefaultColor, data_.background_colour);
  ApplyIcon();
  if (data_.always_on_top != 0) {
    platform::SetWindowPos(hwnd, platform::kHwndTopmost, 0, 0, 0, 0,
                           platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpNoActivate);
  }
}

WindowComponent::~WindowComponent() {
  if (icon_ != platform::kNullIcon) platform::DestroyIcon(icon_);
}

// The new icon is built and handed to the window before the old one is destroyed, so the window
// never holds a destroyed icon; empty icon data sends a null icon.
void WindowComponent::ApplyIcon() {
  platform::HIcon old = icon_;
  icon_ =
      data_.icon.empty() ? platform::kNullIcon : platform::CreateIconFromIcoData(data_.icon, 32);
  if (hwnd() != platform::kNullHwnd) {
    platform::SendMessage(hwnd(), platform::kWmSetIcon, 1, static_cast<platform::LParam>(icon_));
  }
  if (old != platform::kNullIcon) platform::DestroyIcon(old);
}

// Re-derives the styles and replaces only the frame bits in the live style words, keeping every
// other bit such as visibility and clip-children. The owner is read from the window itself rather
// than from creation parameters.
void WindowComponent::ApplyFrameStyles() {
  constexpr std::uint32_t kFrameStyles = platform::kWsCaption | platform::kWsThickFrame |
                                         platform::kWsSysMenu | platform::kWsMinimizeBox |
                                         platform::kWsMaximizeBox | platform::kWsDlgFrame;
  constexpr std::uint32_t kFrameExStyles = platform::kWsExToolWindow | platform::kWsExClientEdge;
  bool owned = platform::GetWindow(hwnd(), platform::kGwOwner) != platform::kNullHwnd;
  WindowStyles styles = WindowStylesOf(data_, owned);
  auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(hwnd(), platform::kGwlStyle));
  auto ex_style =
      static_cast<std::uint32_t>(platform::GetWindowLongPtr(hwnd(), platform::kGwlExStyle));
  platform::SetWindowLongPtr(hwnd(), platform::kGwlStyle,
                             (style & ~kFrameStyles) | (styles.style & kFrameStyles));
  platform::SetWindowLongPtr(hwnd(), platform::kGwlExStyle,
                             (ex_style & ~kFrameExStyles) | (styles.ex_style & kFrameExStyles));
  // The frame-changed flag makes the system recompute the non-client area, without which the new
  // frame bits would not show.
  platform::SetWindowPos(hwnd(), platform::kNullHwnd, 0, 0, 0, 0,
                         platform::kSwpNoSize | platform::kSwpNoMove | platform::kSwpNoZOrder |
                             platform::kSwpNoActivate | platform::kSwpFrameChanged);
}

std::optional<platform::LResult> WindowComponent::HandleMessage(std::uint32_t message,
                                                                platform::WParam wparam,
                                                                platform::LParam lparam) {
  switch (message) {
    case platform::kWmClose:
      OnClose();
      return 0;
    // The close command is swallowed here so it never becomes a close message; every other system
    // command falls to the default handling.
    case platform::kWmSysCommand:
      // Without "close allowed" the window menu has no close item to choose.
      if ((wparam & 0xFFF0) == platform::kScClose && data_.close_allowed == 0) return 0;
      return std::nullopt;
    case platform::kWmDestroy:
      RaiseEvent(kWindowDestroyed);
      return std::nullopt;
    // The last message a window gets, so the runtime learns of the destroyed window id only after
    // the destroyed event above has run.
    case platform::kWmNcDestroy:
      runtime::RuntimeCallbackEntry(runtime::kRequestWindowDestroyed,
                                    static_cast<std::intptr_t>(window_id()), 0);
      return std::nullopt;
    // Both a real resize and the layout request tell each child to resize itself.
    case platform::kWmSize:
    case kMsgLayout:
      LayOutComponents();
      return std::nullopt;
    case platform::kWmSetFocus: {
      // The window passes the focus on to its first component that takes it.
      platform::Hwnd first = platform::GetNextDlgTabItem(hwnd(), platform::kNullHwnd, false);
      if (first != platform::kNullHwnd) platform::SetFocus(first);
      return 0;
    }
    default:
      return ReflectToChild(hwnd(), message, wparam, lparam);
  }
}

// A handler may destroy the window, so before each later event the window is checked and the
// remaining events are skipped once it is gone.
void WindowComponent::RaiseCreationEvents() {
  RaiseEvent(kWindowCreated);
  for (std::int32_t event : {3, 4}) {
    if (!platform::IsWindow(hwnd())) return;
    RaiseEvent(event);
  }
}

// The window handle is saved first because a handler may destroy the window during the event. A
// handler that ran and answered 0 cancels the close, unless the runtime is shutting down; no
// handler or no answer lets the window be destroyed.
void WindowComponent::OnClose() {
  platform::Hwnd self = hwnd();
  std::optional<std::int32_t> result;
  bool ran = RaiseEvent(kWindowCloseRequested, {}, &result);
  if (!platform::IsWindow(self)) return;
  const runtime::RuntimeState* state = runtime::RuntimeState::CurrentOrNull();
  bool forced = state != nullptr && state->shutting_down;
  if (ran && result.has_value() && *result == 0 && !forced) return;
  platform::DestroyWindow(self);
}

// Walks only the direct children of the form, in the system's sibling order.
void WindowComponent::LayOutComponents() {
  for (platform::Hwnd child = platform::GetWindow(hwnd(), platform::kGwChild);
       child != platform::kNullHwnd; child = platform::GetWindow(child, platform::kGwHwndNext)) {
    platform::SendMessage(child, kMsgResize, 0, 0);
  }
}

// Several fields (picture, data block, help settings, taskbar button and others) are only stored
// here, to be reported back and written by GetData. Returns false for every index, so no write
// asks to be created anew.
bool WindowComponent::SetProperty(int index, const PropertyValue& value) {
  // Any nonzero number is stored as 1.
  auto flag = [&value] { return value.number != 0 ? 1u : 0u; };
  switch (index) {
    case 0:
      // The caption also decides whether the caption bar is present, hence the frame restyle.
      data_.caption = TextOf(value);
      platform::SetWindowText(hwnd(), data_.caption);
      ApplyFrameStyles();
      break;
    case 1:
      data_.border = static_cast<std::uint32_t>(value.number);
      ApplyFrameStyles();
      break;
    case 2:
      data_.background_colour = static_cast<std::uint32_t>(value.number);
      platform::SetWindowColors(hwnd(), platform::kDefaultColor, data_.background_colour);
      break;
    case 3:
      data_.background_picture.assign(value.bytes.begin(), value.bytes.end());
      break;
    case 4:
      data_.picture_mode = static_cast<std::uint32_t>(value.number);
      break;
    case 5:
      data_.icon.assign(value.bytes.begin(), value.bytes.end());
      ApplyIcon();
      break;
    case 6:
      data_.property14 = static_cast<std::uint32_t>(value.number);
      break;
    case 7:
      data_.control_box = flag();
      ApplyFrameStyles();
      break;
    case 8:
      data_.minimise_button = flag();
      ApplyFrameStyles();
      break;
    case 9:
      data_.maximise_button = flag();
      ApplyFrameStyles();
      break;
    case 10:
      // Value 2 minimises, 3 maximises and any other value restores.
      platform::ShowWindow(hwnd(), value.number == 2   ? platform::kSwShowMinimized
                                   : value.number == 3 ? platform::kSwShowMaximized
                                                       : platform::kSwRestore);
      break;
    case 11:
      data_.close_allowed = flag();
      break;
    case 12:
      data_.data_block.assign(value.bytes.begin(), value.bytes.end());
      break;
    case 13:
      data_.enter_moves_focus = flag();
      break;
    case 14:
      data_.escape_closes = flag();
      break;
    case 15:
      data_.help_key = flag();
      break;
    case 16:
      data_.help_file = TextOf(value);
      break;
    case 17:
      data_.help_context = static_cast<std::int32_t>(value.number);
      break;
    case 18:
      data_.own_taskbar_button = flag();
      break;
    case 19:
      data_.drag_anywhere = flag();
      break;
    case 20:
      data_.property28 = static_cast<std::uint32_t>(value.number);
      break;
    case 21:
      data_.always_on_top = flag();
      platform::SetWindowPos(
          hwnd(), data_.always_on_top != 0 ? platform::kHwndTopmost : platform::kHwndNoTopmost, 0,
          0, 0, 0, platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpNoActivate);
      break;
    case 22:
      data_.property30 = flag();
      break;
    case 23:
      data_.property31 = TextOf(value);
      break;
    default:
      break;
  }
  return false;  // a window is never created anew
}

// Indexes 0 and 10 read the live window rather than data_; an unknown index returns false and
// leaves *value as it was.
bool WindowComponent::GetProperty(int index, PropertyValue* value) {
  auto number = [value](std::int64_t n) { *value = PropertyValue::Number(n); };
  auto bytes = [value](const auto& b) {
    *value = PropertyValue::Bytes(std::string(b.begin(), b.end()));
  };
  switch (index) {
    case 0:
      bytes(platform::GetWindowText(hwnd()));
      break;
    case 1:
      number(data_.border);
      break;
    case 2:
      number(data_.background_colour);
      break;
    case 3:
      bytes(data_.background_picture);
      break;
    case 4:
      number(data_.picture_mode);
      break;
    case 5:
      bytes(data_.icon);
      break;
    case 6:
      number(data_.property14);
      break;
    case 7:
      number(data_.control_box);
      break;
    case 8:
      number(data_.minimise_button);
      break;
    case 9:
      number(data_.maximise_button);
      break;
    case 10:
      // Reports 2 when minimised, 3 when maximised and 0 otherwise, matching the values
      // SetProperty index 10 takes.
      number(platform::IsIconic(hwnd()) ? 2 : platform::IsZoomed(hwnd()) ? 3 : 0);
      break;
    case 11:
      number(data_.close_allowed);
      break;
    case 12:
      bytes(data_.data_block);
      break;
    case 13:
      number(data_.enter_moves_focus);
      break;
    case 14:
      number(data_.escape_closes);
      break;
    case 15:
      number(data_.help_key);
      break;
    case 16:
      bytes(data_.help_file);
      break;
    case 17:
      number(data_.help_context);
      break;
    case 18:
      number(data_.own_taskbar_button);
      break;
    case 19:
      number(data_.drag_anywhere);
      break;
    case 20:
      number(data_.property28);
      break;
    case 21:
      number(data_.always_on_top);
      break;
    case 22:
      number(data_.property30);
      break;
    case 23:
      bytes(data_.property31);
      break;
    default:
      return false;
  }
  return true;
}

std::vector<std::uint8_t> WindowComponent::GetData() {
  // A copy, so putting the live caption into the output leaves the stored caption unchanged; the
  // live text reflects any change made to the window outside SetProperty.
  WindowData current = data_;
  if (hwnd() != platform::kNullHwnd) current.caption = platform::GetWindowText(hwnd());
  return WriteWindowData(current);
}

}  // namespace quillan::ui
