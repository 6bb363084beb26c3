// The busy pointer: while the layer's thread stays away from GTK's event loop for longer than
// a moment (an action at work on a long text), the pointer over the program's windows shows
// that it is busy, as desktop programs show it, and it comes back as it was once the loop runs
// again. The GTK thread cannot do this itself while it works, so a watcher thread does it
// through a display connection of its own; GTK's is never touched from there.
#ifndef QUILLAN_PLATFORM_GTK_BUSY_POINTER_H_
#define QUILLAN_PLATFORM_GTK_BUSY_POINTER_H_

#include <chrono>
#include <memory>

namespace quillan::platform::gtk {

class BusyPointer {
 public:
  // How long the thread may stay away from the loop before the pointer shows it is busy.
  static constexpr std::chrono::milliseconds kMoment{250};

  // Nothing happens on a display that is not X11.
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  // Called on the GTK thread: its event loop runs (again), or the thread leaves it to handle
  // the layer's messages.
  void OnLoopEntered();
  void OnLoopLeft();

  // True while the busy pointer is shown (for tests).
  bool Shown() const;

 private:
  struct Watcher;
  std::unique_ptr<Watcher> watcher_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_BUSY_POINTER_H_
