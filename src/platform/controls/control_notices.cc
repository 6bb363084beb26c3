/*
 * Carries out what a control collected while handling a message. Show keeps each back-end change
 * once, in the order first seen. Send passes those changes to the driver, beeps if asked, then
 * sends each parent code as its own WM_COMMAND through NotifyParent.
 */
#include "platform/controls/control_notices.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/layer_state.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace quillan::platform::controls {

void ControlNotices::Show(WindowChange change) {
  if (std::find(changes_.begin(), changes_.end(), change) == changes_.end()) {
    changes_.push_back(change);
  }
}

void ControlNotices::Send(Hwnd control) const {
  for (WindowChange change : changes_) internal::NotifyDriver(control, change);
  if (beep_) MessageBeep();
  for (std::uint16_t code : codes_) NotifyParent(control, code);
}

void NotifyParent(Hwnd control, std::uint16_t code) {
  Hwnd parent = GetParent(control);
  // A control without a parent has no one to tell, so the code is dropped.
  if (parent == kNullHwnd) return;
  auto id = static_cast<std::uint16_t>(GetWindowLongPtr(control, kGwlpId));
  SendMessage(parent, kWmCommand, MakeWParam(id, code), HwndToLParam(control));
}

}  // namespace quillan::platform::controls
