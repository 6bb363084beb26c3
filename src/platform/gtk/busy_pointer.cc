/*
 * Shows a watch cursor on the program's mapped top-level X windows once the GTK thread has been
 * out of its event loop for kMoment. A watcher thread does this over a second Xlib connection.
 * OnLoopLeft records the X window ids and the time, then wakes the watcher, which waits until the
 * deadline before defining the cursor and marking it shown. OnLoopEntered clears the away flag
 * and, if the watch was shown, has GDK set each toplevel's cursor again. All flags live under the
 * watcher's mutex, and if setup fails watcher_ stays null and every method does nothing.
 */
#include "platform/gtk/busy_pointer.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <dlfcn.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace quillan::platform::gtk {
namespace {

// Xlib as GDK loaded it: the back end links GTK only, and on X11 GDK brings libX11 along.
struct Xlib {
  decltype(&XOpenDisplay) open_display = nullptr;
  decltype(&XCloseDisplay) close_display = nullptr;
  decltype(&XCreateFontCursor) create_font_cursor = nullptr;
  decltype(&XFreeCursor) free_cursor = nullptr;
  decltype(&XDefineCursor) define_cursor = nullptr;
  decltype(&XSync) sync = nullptr;

  bool Load() {
    // Looks the symbols up among the libraries already loaded rather than linking libX11, and Load
    // fails if any one is missing.
    auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    open_display = reinterpret_cast<decltype(open_display)>(find("XOpenDisplay"));
    close_display = reinterpret_cast<decltype(close_display)>(find("XCloseDisplay"));
    create_font_cursor = reinterpret_cast<decltype(create_font_cursor)>(find("XCreateFontCursor"));
    free_cursor = reinterpret_cast<decltype(free_cursor)>(find("XFreeCursor"));
    define_cursor = reinterpret_cast<decltype(define_cursor)>(find("XDefineCursor"));
    sync = reinterpret_cast<decltype(sync)>(find("XSync"));
    return open_display && close_display && create_font_cursor && free_cursor && define_cursor &&
           sync;
  }
};

}  // namespace

struct BusyPointer::Watcher {
  Xlib x;
  Display* display = nullptr;
  Cursor watch = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
  // away means the GTK thread is out of its loop; shown means the watch cursor has been defined
  // and not yet replaced.
  bool away = false;
  bool shown = false;
  // When the thread last left the loop; the watch is due kMoment after this.
  std::chrono::steady_clock::time_point left_at;
  std::vector<unsigned long> windows;  // the X windows of the program's top-level windows

  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      // There is nothing to do while the thread is in the loop or once the watch is shown; after
      // any wake the loop checks the flags again.
      if (!away || shown) {
        changed.wait(lock);
        continue;
      }
      const auto due = left_at + kMoment;
      // wait_until returns early when either loop hook notifies, and then the flags and deadline
      // are read afresh. Example: left at t and checked at t+100ms, the thread sleeps until
      // t+250ms.
      if (std::chrono::steady_clock::now() < due) {
        changed.wait_until(lock, due);
        continue;
      }
      // Under the lock: the GTK thread takes the pointer back only after this is done.
      for (unsigned long window : windows) x.define_cursor(display, window, watch);
      // XSync sends the requests to the server now, since nothing else flushes this connection.
      x.sync(display, False);
      shown = true;
    }
  }
};

BusyPointer::BusyPointer() {
  GdkDisplay* gdk_display = gdk_display_get_default();
  // Every early return leaves watcher_ empty, so the object does nothing when the display is not
  // X11 or Xlib or the connection is unavailable.
  if (gdk_display == nullptr || !GDK_IS_X11_DISPLAY(gdk_display)) return;
  auto watcher = std::make_unique<Watcher>();
  if (!watcher->x.Load()) return;
  // Opens a connection of its own to the same display as GDK's, so the watcher thread never shares
  // GDK's Display.
  watcher->display = watcher->x.open_display(gdk_display_get_name(gdk_display));
  if (watcher->display == nullptr) return;
  watcher->watch = watcher->x.create_font_cursor(watcher->display, XC_watch);
  watcher->x.sync(watcher->display, False);
  // watcher_ is set before the thread starts. The thread holds a raw pointer, which stays valid
  // because the destructor joins before the Watcher is freed.
  watcher_ = std::move(watcher);
  watcher_->thread = std::thread([watcher = watcher_.get()] { watcher->Run(); });
}

BusyPointer::~BusyPointer() {
  if (!watcher_) return;
  {
    std::lock_guard lock(watcher_->mutex);
    // stopping is set under the lock, so the watcher cannot miss it between checking its loop
    // condition and starting to wait.
    watcher_->stopping = true;
  }
  watcher_->changed.notify_all();
  watcher_->thread.join();
  // The cursor and the connection are freed only after the join, when no thread uses them any
  // more.
  watcher_->x.free_cursor(watcher_->display, watcher_->watch);
  watcher_->x.close_display(watcher_->display);
}

void BusyPointer::OnLoopEntered() {
  if (!watcher_) return;
  std::lock_guard lock(watcher_->mutex);
  watcher_->away = false;
  // With no watch shown there is nothing to restore. This code and the watcher's define both run
  // under the same lock, so they never interleave.
  if (!watcher_->shown) return;
  watcher_->shown = false;
  // GDK gives each window the pointer it had (the one of the widget under the pointer).
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data));
    if (window != nullptr) gdk_window_set_cursor(window, gdk_window_get_cursor(window));
  }
  g_list_free(windows);
}

void BusyPointer::OnLoopLeft() {
  if (!watcher_) return;
  std::vector<unsigned long> windows;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    GdkWindow* window = gtk_widget_get_window(widget);
    // Only mapped windows that have a GdkWindow get the watch; their ids are gathered before the
    // lock is taken.
    if (window != nullptr && gtk_widget_get_mapped(widget)) {
      windows.push_back(gdk_x11_window_get_xid(window));
    }
  }
  g_list_free(toplevels);
  // What GTK asked of the server must be there before the watcher's connection speaks.
  gdk_display_flush(gdk_display_get_default());
  {
    std::lock_guard lock(watcher_->mutex);
    watcher_->windows = std::move(windows);
    // A fresh left_at restarts the wait, even if an earlier absence had not reached its deadline.
    watcher_->away = true;
    watcher_->left_at = std::chrono::steady_clock::now();
  }
  watcher_->changed.notify_all();
}

bool BusyPointer::Shown() const {
  if (!watcher_) return false;
  std::lock_guard lock(watcher_->mutex);
  return watcher_->shown;
}

}  // namespace quillan::platform::gtk
