#include "platform/win32/win32_driver.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/focus.h"
#include "platform/win32/clipboard_text.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gbk_text.h"
#include "platform/win32/message_box.h"
#include "platform/win32/view_registry.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {
namespace {

// Enough to drain what arrived between two turns of the layer's loop without letting a flood
// of native messages keep the layer's own waiting.
constexpr int kMaxDispatchesPerTurn = 100;

constexpr wchar_t kMessageWindowClass[] = L"QuillanDriverMessages";
// Sent to the message window when another thread queued changes.
constexpr UINT kShowQueuedChanges = WM_APP + 1;

}  // namespace

struct Win32Driver::Impl {
  DWORD thread = ::GetCurrentThreadId();
  HANDLE wake_event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HWND message_window = nullptr;
  std::unique_ptr<ViewRegistry> views;
  std::atomic<int> beeps{0};
  // The first character that GBK cannot hold of the clipboard text last refused, 0 for none.
  std::atomic<char32_t> refused_character{0};
  std::mutex queue_mutex;
  std::vector<std::pair<Hwnd, WindowChange>> queued_changes;

  bool OnThread() const { return ::GetCurrentThreadId() == thread; }

  void ShowQueuedChanges() {
    std::vector<std::pair<Hwnd, WindowChange>> changes;
    {
      std::lock_guard lock(queue_mutex);
      changes.swap(queued_changes);
    }
    for (const auto& [hwnd, change] : changes) views->OnWindowChanged(hwnd, change);
  }

  // Dispatches what the thread's native queue holds, up to a bound; true when it held any.
  bool Pump() {
    bool dispatched = false;
    MSG message;
    for (int turn = 0; turn < kMaxDispatchesPerTurn &&
                       ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
         ++turn) {
      dispatched = true;
      // The layer ends its loop itself; a native quit message has no meaning for it.
      if (message.message == WM_QUIT) continue;
      if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        continue;
      }
      // A key and the characters it makes go to the layer together: TranslateMessage queues
      // them behind whatever else is waiting (keys posted by another program), so they are
      // taken at once, and the key's message can say that characters follow.
      ::TranslateMessage(&message);
      std::vector<MSG> characters;
      std::vector<WPARAM> units;
      MSG character;
      for (const auto& [first, last] : {std::pair<UINT, UINT>{WM_CHAR, WM_DEADCHAR},
                                        std::pair<UINT, UINT>{WM_SYSCHAR, WM_SYSDEADCHAR}}) {
        while (::PeekMessageW(&character, message.hwnd, first, last, PM_REMOVE)) {
          characters.push_back(character);
          if (character.message == WM_CHAR) units.push_back(character.wParam);
        }
      }
      views->keyboard().SetKeyCharacters(std::move(units));
      ::DispatchMessageW(&message);
      views->keyboard().SetKeyCharacters(std::nullopt);
      for (const MSG& made : characters) ::DispatchMessageW(&made);
    }
    return dispatched;
  }

  static LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
    if (message == kShowQueuedChanges) {
      auto* impl = reinterpret_cast<Impl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
      if (impl != nullptr) impl->ShowQueuedChanges();
      return 0;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
};

std::shared_ptr<Win32Driver> Win32Driver::Create() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES;
  if (!::InitCommonControlsEx(&controls)) return nullptr;
  std::shared_ptr<Win32Driver> driver(new Win32Driver());
  if (driver->impl_->message_window == nullptr || driver->impl_->wake_event == nullptr) {
    return nullptr;
  }
  return driver;
}

Win32Driver::Win32Driver() : impl_(std::make_unique<Impl>()) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &Impl::MessageWindowProc;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.lpszClassName = kMessageWindowClass;
  ::RegisterClassExW(&window_class);
  impl_->message_window =
      ::CreateWindowExW(0, kMessageWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                        ::GetModuleHandleW(nullptr), nullptr);
  if (impl_->message_window != nullptr) {
    ::SetWindowLongPtrW(impl_->message_window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(impl_.get()));
  }
  impl_->views = std::make_unique<ViewRegistry>([this] { Beep(); }, SystemDpi());
}

Win32Driver::~Win32Driver() {
  if (!impl_->OnThread()) {
    // Native windows may not be touched from here; they go with the process.
    (void)impl_->views.release();
    return;
  }
  impl_->views.reset();
  if (impl_->message_window != nullptr) ::DestroyWindow(impl_->message_window);
  if (impl_->wake_event != nullptr) ::CloseHandle(impl_->wake_event);
}

void Win32Driver::OnWindowChanged(Hwnd hwnd, WindowChange change) {
  if (impl_->OnThread()) {
    impl_->ShowQueuedChanges();
    impl_->views->OnWindowChanged(hwnd, change);
    return;
  }
  bool first = false;
  {
    std::lock_guard lock(impl_->queue_mutex);
    // A change already waiting shows the state as it is when it is shown, so the same one
    // again adds nothing.
    auto& queued = impl_->queued_changes;
    first = queued.empty();
    if (std::find(queued.begin(), queued.end(), std::pair(hwnd, change)) == queued.end()) {
      queued.emplace_back(hwnd, change);
    }
  }
  // Through the native queue, so that the changes show also while the back end's thread
  // runs a modal loop of the desktop's (a message box).
  if (first) ::PostMessageW(impl_->message_window, kShowQueuedChanges, 0, 0);
  WakeUp();
}

bool Win32Driver::ProcessEvents(int timeout_ms) {
  if (!impl_->OnThread()) return false;
  impl_->ShowQueuedChanges();
  const bool dispatched = impl_->Pump();
  impl_->ShowQueuedChanges();
  // A wake-up that came meanwhile (or before the call) ends the wait before it starts.
  const bool woken = ::WaitForSingleObject(impl_->wake_event, 0) == WAIT_OBJECT_0;
  if (woken || dispatched || timeout_ms == 0) return true;
  ::MsgWaitForMultipleObjectsEx(1, &impl_->wake_event,
                                timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  impl_->Pump();
  impl_->ShowQueuedChanges();
  return true;
}

void Win32Driver::WakeUp() { ::SetEvent(impl_->wake_event); }

int Win32Driver::ShowMessageBox(const MessageBoxRequest& request) {
  HWND owner = nullptr;
  if (impl_->OnThread()) {
    impl_->ShowQueuedChanges();
    owner = impl_->views->NativeTopLevelOf(request.owner);
    if (owner == nullptr) owner = impl_->views->NativeTopLevelOf(GetActiveWindow());
  }
  return RunMessageBox(owner, request);
}

void Win32Driver::ClearClipboard() { WriteClipboard(impl_->message_window, std::nullopt); }

void Win32Driver::SetClipboardText(std::string text) {
  WriteClipboard(impl_->message_window, DesktopClipboardText(text));
}

std::optional<std::string> Win32Driver::ClipboardText() {
  impl_->refused_character = 0;
  std::optional<std::wstring> text = ReadClipboard(impl_->message_window);
  if (!text) return std::nullopt;
  std::optional<std::string> layer_text = LayerClipboardText(*text);
  if (!layer_text) impl_->refused_character = FirstCharacterGbkCannotHold(*text).value_or(0);
  return layer_text;
}

std::optional<char32_t> Win32Driver::ClipboardRefusedCharacter() {
  const char32_t character = impl_->refused_character;
  if (character == 0) return std::nullopt;
  return character;
}

Size Win32Driver::ScreenSize() {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return Size{1024, 768};
  return Size{impl_->views->ToLayer(width), impl_->views->ToLayer(height)};
}

Point Win32Driver::CursorPos() {
  POINT point{};
  if (!::GetCursorPos(&point)) return Point{};
  return Point{impl_->views->ToLayer(point.x), impl_->views->ToLayer(point.y)};
}

void Win32Driver::SetCursorPos(Point point) {
  ::SetCursorPos(impl_->views->ToNative(point.x), impl_->views->ToNative(point.y));
}

void Win32Driver::Beep() {
  ++impl_->beeps;
  ::MessageBeep(MB_OK);
}

int Win32Driver::BeepCount() const { return impl_->beeps; }

bool Win32Driver::OpenDocument(const std::string& path) {
  const std::wstring native_path = GbkToUtf16(path);
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", native_path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

std::optional<std::size_t> Win32Driver::CaretAfterLineMove(Hwnd hwnd, std::size_t caret,
                                                           int lines) {
  // Asked by the edit control while it handles a key, on the window's (the back end's)
  // thread.
  if (!impl_->OnThread()) return std::nullopt;
  impl_->ShowQueuedChanges();
  return impl_->views->CaretAfterLineMove(hwnd, caret, lines);
}

}  // namespace quillan::platform::win32
