// What a standard control has to tell others after handling a message: the back end (what
// changed), the user (the warning sound) and the parent (WM_COMMAND notifications, in order).
// A control collects them while it changes its state and sends them once that state is
// settled, because a parent may send the control messages, or destroy it, while it handles a
// notification.
#ifndef QUILLAN_PLATFORM_CONTROLS_CONTROL_NOTICES_H_
#define QUILLAN_PLATFORM_CONTROLS_CONTROL_NOTICES_H_

#include <cstdint>
#include <vector>

#include "platform/driver.h"
#include "platform/types.h"

namespace quillan::platform::controls {

class ControlNotices {
 public:
  // The back end is told of each change once.
  void Show(WindowChange change);
  void Beep() { beep_ = true; }
  void Tell(std::uint16_t code) { codes_.push_back(code); }

  // Back-end changes first, then the sound, then the parent's notifications: WM_COMMAND with
  // MakeWParam(control id, code) and the control's handle, each sent only while the control
  // still exists.
  void Send(Hwnd control) const;

 private:
  std::vector<WindowChange> changes_;
  std::vector<std::uint16_t> codes_;
  bool beep_ = false;
};

// Sends the control's parent one notification.
void NotifyParent(Hwnd control, std::uint16_t code);

}  // namespace quillan::platform::controls

#endif  // QUILLAN_PLATFORM_CONTROLS_CONTROL_NOTICES_H_
