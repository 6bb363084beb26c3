/*
 * Keeps one process-wide record of which thread holds the clipboard open and which window owns it,
 * guarded by a mutex that is also held across every driver clipboard call. OpenClipboard claims
 * the record and CloseClipboard releases it. The empty, set and get calls first check that the
 * caller is the opener before touching the driver's store. GetClipboardData also records, per
 * thread, the character the driver refused, which ClipboardRefusal later returns.
 */
#include "platform/clipboard.h"

#include <memory>
#include <mutex>

#include "platform/driver.h"
#include "platform/layer_state.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace quillan::platform {
namespace {

// Who holds the clipboard open. Its own lock, held across the driver's store calls so that
// they are serialised too.
struct ClipboardState {
  std::mutex mutex;
  ThreadId opener = 0;
  Hwnd owner = kNullHwnd;
};

ClipboardState& Clipboard() {
  // The state is allocated once and never deleted, so it is not destroyed while other threads may
  // still call in at exit.
  static ClipboardState* const clipboard = new ClipboardState;
  return *clipboard;
}

}  // namespace

bool OpenClipboard(Hwnd owner) {
  if (owner != kNullHwnd && !IsWindow(owner)) return false;
  ThreadId self = GetCurrentThreadId();
  ClipboardState& clipboard = Clipboard();
  std::lock_guard lock(clipboard.mutex);
  if (clipboard.opener != 0) {
    // A thread that ended without closing it no longer holds it; otherwise nobody could
    // ever open it again.
    std::lock_guard state_lock(internal::State().mutex);
    if (internal::ThreadAliveLocked(clipboard.opener)) return false;
  }
  clipboard.opener = self;
  clipboard.owner = owner;
  return true;
}

bool CloseClipboard() {
  ThreadId self = GetCurrentThreadId();
  ClipboardState& clipboard = Clipboard();
  std::lock_guard lock(clipboard.mutex);
  if (clipboard.opener != self) return false;
  clipboard.opener = 0;
  clipboard.owner = kNullHwnd;
  return true;
}

bool EmptyClipboard() {
  ThreadId self = GetCurrentThreadId();
  std::shared_ptr<Driver> driver = GetDriver();
  ClipboardState& clipboard = Clipboard();
  std::lock_guard lock(clipboard.mutex);
  if (clipboard.opener != self) return false;
  driver->ClearClipboard();
  return true;
}

bool SetClipboardData(std::uint32_t format, std::string_view data) {
  if (format != kCfText) return false;
  ThreadId self = GetCurrentThreadId();
  std::shared_ptr<Driver> driver = GetDriver();
  ClipboardState& clipboard = Clipboard();
  std::lock_guard lock(clipboard.mutex);
  if (clipboard.opener != self) return false;
  driver->SetClipboardText(std::string(data.substr(0, data.find('\0'))));
  return true;
}

namespace {
thread_local std::optional<char32_t> last_refusal;
}  // namespace

std::optional<std::string> GetClipboardData(std::uint32_t format) {
  // Cleared first so that every early return leaves no refusal from an earlier read.
  last_refusal.reset();
  if (format != kCfText) return std::nullopt;
  ThreadId self = GetCurrentThreadId();
  std::shared_ptr<Driver> driver = GetDriver();
  ClipboardState& clipboard = Clipboard();
  std::lock_guard lock(clipboard.mutex);
  if (clipboard.opener != self) return std::nullopt;
  std::optional<std::string> text = driver->ClipboardText();
  if (!text) last_refusal = driver->ClipboardRefusedCharacter();
  return text;
}

std::optional<char32_t> ClipboardRefusal() { return last_refusal; }

bool IsClipboardFormatAvailable(std::uint32_t format) {
  if (format != kCfText) return false;
  std::shared_ptr<Driver> driver = GetDriver();
  // The opener is not checked, but the lock still serialises this read with the other driver
  // calls.
  std::lock_guard lock(Clipboard().mutex);
  return driver->ClipboardText().has_value();
}

}  // namespace quillan::platform
