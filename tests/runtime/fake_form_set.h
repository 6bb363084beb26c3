// A form set for runtime tests: it "loads" one window (a plain platform window) whose
// procedure raises a test event on kEventMessage while events are not suspended, reports
// its destruction to the runtime, and answers a combo box's item messages from a list.
#ifndef QUILLAN_TESTS_RUNTIME_FAKE_FORM_SET_H_
#define QUILLAN_TESTS_RUNTIME_FAKE_FORM_SET_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_class.h"
#include "runtime/form_set.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"

namespace quillan::runtime::testing {

// A user message that tests send to the loaded window to raise an event.
inline constexpr std::uint32_t kEventMessage = platform::kWmUser + 1;
// Item messages answered by Proc from item_data.
inline constexpr std::uint32_t kCbGetCount = 0x0146;
inline constexpr std::uint32_t kCbGetItemData = 0x0150;

class FakeFormSet : public FormSet {
 public:
  // The only window id LoadWindow accepts.
  static constexpr std::uint32_t kWindowId = 0x52010001;
  // The only unit id ComponentHandle answers, and only together with kWindowId.
  static constexpr std::uint32_t kComboUnitId = 0x16010005;

  // Registers the window class once per process. A later fixture finds it through GetClassInfo and
  // skips registering it again.
  FakeFormSet() {
    platform::WindowClass window_class;
    window_class.class_name = "RuntimeTestWindow";
    window_class.window_proc = Proc;
    platform::WindowClass existing;
    if (!platform::GetClassInfo(window_class.class_name, &existing)) {
      platform::RegisterClass(window_class);
    }
  }
  // The user data is cleared before destroying, so Proc's destroy case finds no object and does
  // not report a loaded window closing during teardown.
  ~FakeFormSet() override {
    if (platform::IsWindow(window_)) {
      platform::SetWindowLongPtr(window_, platform::kGwlpUserData, 0);
      platform::DestroyWindow(window_);
    }
    if (platform::IsWindow(combo_)) platform::DestroyWindow(combo_);
  }

  void ResolveHandlers(const ProgramRecord&) override { resolved = true; }
  // Stores this in the window's user data so Proc can reach the fixture from the window handle.
  bool LoadWindow(std::uint32_t window_id) override {
    if (window_id != kWindowId) return false;
    window_ = platform::CreateWindowEx(0, "RuntimeTestWindow", "", 0, 0, 0, 100, 100,
                                       platform::kNullHwnd, 0);
    platform::SetWindowLongPtr(window_, platform::kGwlpUserData,
                               reinterpret_cast<platform::LongPtr>(this));
    open_ = true;
    return window_ != platform::kNullHwnd;
  }
  bool AnyWindowOpen() const override { return open_; }
  std::uint64_t ReadProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t) override {
    return 0;
  }
  void WriteProperty(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t,
                     std::uint64_t) override {}
  std::uint64_t ReadObjectProperty(std::uint32_t, void*, std::int32_t) override { return 0; }
  void WriteObjectProperty(std::uint32_t, void*, std::int32_t, std::uint64_t) override {}
  void* WindowObject(std::uint32_t, std::uint32_t) override { return nullptr; }
  // Makes the combo window on first use, with the same class, so its item messages reach Proc.
  // Later calls return the same handle while it exists.
  platform::Hwnd ComponentHandle(std::uint32_t window_id, std::uint32_t unit_id) override {
    if (window_id != kWindowId || unit_id != kComboUnitId) return platform::kNullHwnd;
    if (!platform::IsWindow(combo_)) {
      combo_ = platform::CreateWindowEx(0, "RuntimeTestWindow", "", 0, 0, 0, 10, 10,
                                        platform::kNullHwnd, 0);
      platform::SetWindowLongPtr(combo_, platform::kGwlpUserData,
                                 reinterpret_cast<platform::LongPtr>(this));
    }
    return combo_;
  }
  std::intptr_t Request(std::int32_t, std::intptr_t, std::intptr_t) override { return 0; }
  bool PreTranslateMessage(const platform::Message&) override { return false; }

  platform::Hwnd window() const { return window_; }

  bool resolved = false;
  // Runs when kEventMessage arrives and events are not suspended.
  std::function<void()> on_event;
  // Answers both the count message and the item-data message.
  std::vector<std::int32_t> item_data;

 private:
  // Windows without a fixture pointer, including those whose pointer the destructor cleared, fall
  // through to the default procedure.
  static platform::LResult Proc(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wparam,
                                platform::LParam lparam) {
    auto* self =
        reinterpret_cast<FakeFormSet*>(platform::GetWindowLongPtr(hwnd, platform::kGwlpUserData));
    if (self != nullptr) {
      switch (message) {
        case kEventMessage:
          // The test event is dropped while the suspension counter is above zero, as it is after a
          // runtime error.
          if (RuntimeState::Current().event_suspension == 0 && self->on_event) self->on_event();
          return 0;
        case kCbGetCount:
          return static_cast<platform::LResult>(self->item_data.size());
        case kCbGetItemData:
          // An index outside item_data answers -1.
          return wparam < self->item_data.size() ? self->item_data[wparam] : -1;
        case platform::kWmDestroy:
          // Only the loaded window marks the set closed and tells the runtime. The combo's
          // destruction is not reported.
          if (hwnd == self->window_) {
            self->open_ = false;
            LoadedWindowDestroyed();
          }
          return 0;
        default:
          break;
      }
    }
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
  }

  platform::Hwnd window_ = platform::kNullHwnd;
  platform::Hwnd combo_ = platform::kNullHwnd;
  bool open_ = false;
};

}  // namespace quillan::runtime::testing

#endif  // QUILLAN_TESTS_RUNTIME_FAKE_FORM_SET_H_
