/*
 * Creates and destroys the hidden runtime message window, whose procedure turns an exit request
 * message into a call of the exit service on the thread that runs the window's messages; all other
 * messages get the default handling.
 */
#include "runtime/runtime_window.h"

#include "platform/styles.h"
#include "platform/window.h"
#include "platform/window_class.h"
#include "runtime/startup.h"

namespace quillan::runtime {

namespace {

constexpr char kClassName[] = "QuillanRuntimeWindow";

platform::LResult RuntimeWindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                    platform::WParam wparam, platform::LParam lparam) {
  // The exit code arrives in wparam, as Shutdown sends it from another thread; ExitService does
  // not return.
  if (message == kExitRequestMessage) {
    ExitService(static_cast<std::int32_t>(wparam));
  }
  return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

platform::Hwnd CreateRuntimeWindow() {
  platform::WindowClass existing;
  // A class already known to the platform is reused, so a second runtime in the process skips
  // registration.
  if (!platform::GetClassInfo(kClassName, &existing)) {
    platform::WindowClass window_class;
    window_class.class_name = kClassName;
    window_class.window_proc = RuntimeWindowProc;
    window_class.cursor = platform::kIdcArrow;
    platform::RegisterClass(window_class);
  }
  return platform::CreateWindowEx(platform::kWsExToolWindow, kClassName, "", 0, 0, 0, 0, 0,
                                  platform::kNullHwnd, 0);
}

void DestroyRuntimeWindow(platform::Hwnd window) {
  if (platform::IsWindow(window)) platform::DestroyWindow(window);
}

}  // namespace quillan::runtime
