// A fixture for the standard controls: a parent window that records the WM_COMMAND
// notifications its controls send, a back end that records what it is told and can lay text
// out in lines of its own, and a pump that delivers queued input as a message loop does.
#ifndef QUILLAN_TESTS_PLATFORM_CONTROL_FIXTURE_H_
#define QUILLAN_TESTS_PLATFORM_CONTROL_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/automation.h"
#include "platform/message_log.h"
#include "platform/platform.h"

namespace quillan::platform::testing {

inline constexpr std::uint16_t kControlId = 41;
inline constexpr char kParentClass[] = "QuillanTestControlParent";

struct Notice {
  Hwnd control = kNullHwnd;
  std::uint16_t id = 0;
  std::uint16_t code = 0;
};

// Every WM_COMMAND the test's parent windows received, in order.
inline std::vector<Notice>& Notices() {
  static auto* const notices = new std::vector<Notice>;
  return *notices;
}

inline LResult ParentProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmCommand) {
    Notices().push_back(
        Notice{HwndFromParam(static_cast<std::uintptr_t>(lparam)), LoWord(wparam), HiWord(wparam)});
  }
  return DefWindowProc(hwnd, message, wparam, lparam);
}

struct Shown {
  Hwnd hwnd = kNullHwnd;
  WindowChange change = WindowChange::kCreated;
  friend bool operator==(const Shown&, const Shown&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << "{hwnd " << static_cast<std::uint32_t>(shown.hwnd) << ", change "
             << static_cast<int>(shown.change) << "}";
}

// The headless back end with a record of what the layer told it, and, when given one, the
// answer of a desktop that wraps lines: the caret lands at `line_move_answer`.
class RecordingDriver final : public Driver {
 public:
  explicit RecordingDriver(headless::HeadlessDriver& inner) : inner_(inner) {}

  void OnWindowChanged(Hwnd hwnd, WindowChange change) override {
    shown_.push_back(Shown{hwnd, change});
  }
  bool ProcessEvents(int timeout_ms) override { return inner_.ProcessEvents(timeout_ms); }
  void WakeUp() override { inner_.WakeUp(); }
  int ShowMessageBox(const MessageBoxRequest& request) override {
    return inner_.ShowMessageBox(request);
  }
  void ClearClipboard() override { inner_.ClearClipboard(); }
  void SetClipboardText(std::string text) override { inner_.SetClipboardText(std::move(text)); }
  std::optional<std::string> ClipboardText() override { return inner_.ClipboardText(); }
  Size ScreenSize() override { return inner_.ScreenSize(); }
  void Beep() override { inner_.Beep(); }
  std::optional<std::size_t> CaretAfterLineMove(Hwnd, std::size_t, int) override {
    return line_move_answer;
  }

  std::vector<Shown> shown_;
  std::optional<std::size_t> line_move_answer;

 private:
  headless::HeadlessDriver& inner_;
};

class ControlTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    RegisterClass(WindowClass{kParentClass, ParentProc});
    driver_ = std::make_shared<RecordingDriver>(automation().driver());
    SetDriver(driver_);
    parent_ = CreateWindowEx(0, kParentClass, "", kWsVisible, 0, 0, 400, 300, kNullHwnd, 0);
    ASSERT_NE(parent_, kNullHwnd);
    Notices().clear();
  }

  void TearDown() override {
    DestroyWindow(parent_);
    PlatformTest::TearDown();
  }

  // A control of the class as a child of the test's parent, with kControlId.
  Hwnd Create(const char* class_name, std::uint32_t style, const char* text = "", int height = 24) {
    Hwnd control = CreateWindowEx(0, class_name, text, kWsChild | kWsVisible | style, 10, 10, 120,
                                  height, parent_, kControlId);
    EXPECT_NE(control, kNullHwnd);
    return control;
  }

  // Delivers the queued input as a message loop does.
  static void Pump() {
    Message message;
    while (PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) {
      TranslateMessage(message);
      DispatchMessage(message);
    }
  }

  void Type(Hwnd control, std::string_view text) {
    automation().TypeText(control, text);
    Pump();
  }
  void Press(Hwnd control, std::uint32_t key, std::uint32_t modifiers = 0) {
    automation().PressKey(control, key, modifiers);
    Pump();
  }

  // The notification codes that `control` sent, each checked for its id; the record is
  // emptied.
  std::vector<std::uint16_t> TakeCodes(Hwnd control) {
    std::vector<std::uint16_t> codes;
    for (const Notice& notice : Notices()) {
      if (notice.control != control) continue;
      EXPECT_EQ(notice.id, kControlId);
      codes.push_back(notice.code);
    }
    Notices().clear();
    return codes;
  }

  // Whether the back end was told of the change to `hwnd` since the record was cleared.
  bool WasShown(Hwnd hwnd, WindowChange change) const {
    return std::find(driver_->shown_.begin(), driver_->shown_.end(), Shown{hwnd, change}) !=
           driver_->shown_.end();
  }
  void ClearShown() { driver_->shown_.clear(); }

  Hwnd parent() const { return parent_; }
  RecordingDriver& driver() { return *driver_; }

 private:
  std::shared_ptr<RecordingDriver> driver_;
  Hwnd parent_ = kNullHwnd;
};

}  // namespace quillan::platform::testing

#endif  // QUILLAN_TESTS_PLATFORM_CONTROL_FIXTURE_H_
