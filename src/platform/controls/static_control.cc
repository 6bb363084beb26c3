#include "platform/controls/static_control.h"

#include "platform/control_messages.h"
#include "platform/controls/control_notices.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace quillan::platform {

WindowClass StaticControlClass() {
  WindowClass label;
  label.class_name = kStaticClass;
  label.window_proc = StaticControlProc;
  label.style = kCsDblClks;
  label.kind = ControlKind::kStatic;
  return label;
}

// The text is the window text that the default procedure keeps (and shows on WM_SETTEXT).
LResult StaticControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmLButtonUp || message == kWmLButtonDblClk) {
    if ((GetWindowLongPtr(hwnd, kGwlStyle) & kSsNotify) != 0) {
      controls::NotifyParent(hwnd, message == kWmLButtonUp ? kStnClicked : kStnDblClk);
    }
    return 0;
  }
  return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace quillan::platform
