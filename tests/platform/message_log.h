// A thread-safe log of the messages that test window procedures receive, with the thread
// each ran on, and a fixture that gives each test a fresh headless back end and an empty
// queue on the test thread.
#ifndef QUILLAN_TESTS_PLATFORM_MESSAGE_LOG_H_
#define QUILLAN_TESTS_PLATFORM_MESSAGE_LOG_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/automation.h"
#include "platform/platform.h"

namespace quillan::platform::testing {

struct LoggedMessage {
  Hwnd hwnd = kNullHwnd;
  std::uint32_t message = 0;
  WParam wparam = 0;
  ThreadId thread = 0;
  friend bool operator==(const LoggedMessage& a, const LoggedMessage& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wparam == b.wparam;
  }
};

inline std::ostream& operator<<(std::ostream& out, const LoggedMessage& logged) {
  return out << "{hwnd " << static_cast<std::uint32_t>(logged.hwnd) << ", msg 0x" << std::hex
             << logged.message << ", wparam 0x" << logged.wparam << std::dec << ", thread "
             << logged.thread << "}";
}

class MessageLog {
 public:
  void Add(Hwnd hwnd, std::uint32_t message, WParam wparam) {
    ThreadId thread = GetCurrentThreadId();
    std::lock_guard lock(mutex_);
    entries_.push_back(LoggedMessage{hwnd, message, wparam, thread});
  }
  std::vector<LoggedMessage> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<LoggedMessage> entries_;
};

// The log that the window procedures of a test write to.
inline MessageLog& Log() {
  static MessageLog* const log = new MessageLog;
  return *log;
}

// Logs every message and leaves it to the default procedure.
inline LResult LoggingProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  Log().Add(hwnd, message, wparam);
  return DefWindowProc(hwnd, message, wparam, lparam);
}

inline constexpr char kLoggingClass[] = "QuillanTestLogging";

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation_ = std::make_unique<headless::Automation>(headless::Automation::Install());
    WindowClass logging_class;
    logging_class.class_name = kLoggingClass;
    logging_class.window_proc = LoggingProc;
    RegisterClass(logging_class);  // already there from an earlier test: fine
    Message message;
    while (PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) {
    }
    Log().Clear();
  }

  void TearDown() override {
    for (Hwnd hwnd : created_) DestroyWindow(hwnd);
    SetDriver(nullptr);
  }

  // A window of the logging class, destroyed after the test.
  Hwnd MakeWindow(Hwnd parent = kNullHwnd, std::uint32_t style = 0, const char* text = "") {
    if (parent != kNullHwnd) style |= kWsChild;
    Hwnd hwnd = CreateWindowEx(0, kLoggingClass, text, style, 0, 0, 100, 50, parent, 0);
    EXPECT_NE(hwnd, kNullHwnd);
    if (parent == kNullHwnd) created_.push_back(hwnd);
    return hwnd;
  }

  headless::Automation& automation() { return *automation_; }

 private:
  std::unique_ptr<headless::Automation> automation_;
  std::vector<Hwnd> created_;
};

}  // namespace quillan::platform::testing

#endif  // QUILLAN_TESTS_PLATFORM_MESSAGE_LOG_H_
