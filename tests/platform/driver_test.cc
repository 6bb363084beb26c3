// A back end with an event loop of its own (as the desktop one has): the layer waits in that
// loop, a post from another thread wakes it, and native events come in as input.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_log.h"

namespace quillan::platform {
namespace {

// Stands in for a native event loop: a blocking call waits for a wake-up (which, as with a
// GLib main context, also counts when it came before the call), and each call first delivers
// the native clicks that are waiting, as input to the target window.
class LoopDriver final : public Driver {
 public:
  explicit LoopDriver(std::thread::id gui_thread) : gui_thread_(gui_thread) {}

  void OnWindowChanged(Hwnd, WindowChange) override {}

  bool ProcessEvents(int timeout_ms) override {
    if (std::this_thread::get_id() != gui_thread_) return false;
    bool block = timeout_ms != 0;
    std::vector<Hwnd> clicks;
    {
      std::unique_lock lock(mutex_);
      if (block) {
        ++blocking_calls_;
        cv_.notify_all();
        cv_.wait(lock, [this] { return woken_ || !native_clicks_.empty(); });
        --blocking_calls_;
      }
      woken_ = false;
      clicks.swap(native_clicks_);
    }
    for (Hwnd target : clicks) PostInput(target, kWmLButtonDown, kMkLButton, MakeLParam(1, 2));
    return true;
  }

  void WakeUp() override {
    std::lock_guard lock(mutex_);
    woken_ = true;
    cv_.notify_all();
  }

  int ShowMessageBox(const MessageBoxRequest&) override { return kIdOk; }
  void ClearClipboard() override {}
  void SetClipboardText(std::string) override {}
  std::optional<std::string> ClipboardText() override { return std::nullopt; }
  Size ScreenSize() override { return {640, 480}; }

  void NativeClick(Hwnd target) {
    std::lock_guard lock(mutex_);
    native_clicks_.push_back(target);
    cv_.notify_all();
  }

  // Returns once the GUI thread waits in a blocking call.
  void WaitUntilBlocked() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return blocking_calls_ > 0; });
  }

 private:
  std::thread::id gui_thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
  std::vector<Hwnd> native_clicks_;
  int blocking_calls_ = 0;
};

using DriverTest = testing::PlatformTest;

TEST_F(DriverTest, GetMessageWaitsInTheBackEndsLoopUntilAPostOrANativeEvent) {
  auto driver = std::make_shared<LoopDriver>(std::this_thread::get_id());
  SetDriver(driver);
  Hwnd hwnd = MakeWindow();
  ThreadId main_thread = GetCurrentThreadId();
  ThreadId other_thread = 0;
  std::thread other([&] {
    other_thread = GetCurrentThreadId();
    driver->WaitUntilBlocked();
    PostThreadMessage(main_thread, kWmApp + 7, 0, 0);
    driver->WaitUntilBlocked();
    driver->NativeClick(hwnd);
    // Not the back end's thread: this one waits on its own queue.
    Message message;
    EXPECT_EQ(GetMessage(&message, kNullHwnd, 0, 0), 1);
    EXPECT_EQ(message.message, kWmApp + 8);
  });

  Message message;
  ASSERT_EQ(GetMessage(&message, kNullHwnd, 0, 0), 1);
  EXPECT_EQ(message.message, kWmApp + 7);
  ASSERT_EQ(GetMessage(&message, kNullHwnd, 0, 0), 1);
  EXPECT_EQ(message.message, kWmLButtonDown);
  EXPECT_EQ(message.hwnd, hwnd);
  EXPECT_EQ(message.lparam, MakeLParam(1, 2));
  EXPECT_TRUE(PostThreadMessage(other_thread, kWmApp + 8, 0, 0));
  other.join();
}

}  // namespace
}  // namespace quillan::platform
