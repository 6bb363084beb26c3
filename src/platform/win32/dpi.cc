#include "platform/win32/dpi.h"

namespace quillan::platform::win32 {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// A function of the module by name, null when it has none. (Through the generic function
// type, which any function pointer converts to and back.)
template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// The per-monitor functions of user32, null where the system lacks them.
struct PerMonitorFunctions {
  GetDpiForWindowFunction get_dpi_for_window = nullptr;
  AdjustWindowRectExForDpiFunction adjust_window_rect = nullptr;
  SystemParametersInfoForDpiFunction system_parameters = nullptr;

  PerMonitorFunctions() {
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return;
    get_dpi_for_window = Lookup<GetDpiForWindowFunction>(user32, "GetDpiForWindow");
    adjust_window_rect = Lookup<AdjustWindowRectExForDpiFunction>(user32, "AdjustWindowRectExForDpi");
    system_parameters =
        Lookup<SystemParametersInfoForDpiFunction>(user32, "SystemParametersInfoForDpi");
  }
};

const PerMonitorFunctions& Functions() {
  static const PerMonitorFunctions functions;
  return functions;
}

}  // namespace

int SystemDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen == nullptr ? kLayerDpi : ::GetDeviceCaps(screen, LOGPIXELSY);
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kLayerDpi;
}

int WindowDpi(HWND window) {
  if (window != nullptr && Functions().get_dpi_for_window != nullptr) {
    const auto dpi = static_cast<int>(Functions().get_dpi_for_window(window));
    if (dpi > 0) return dpi;
  }
  return SystemDpi();
}

void AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD ex_style, int dpi) {
  if (Functions().adjust_window_rect != nullptr &&
      Functions().adjust_window_rect(rect, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    return;
  }
  ::AdjustWindowRectEx(rect, style, FALSE, ex_style);
}

bool MessageFontForDpi(int dpi, LOGFONTW* font) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (Functions().system_parameters != nullptr &&
      Functions().system_parameters(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                                    static_cast<UINT>(dpi))) {
    *font = metrics.lfMessageFont;
    return true;
  }
  // Without it the system's metrics are at the system's scale: the height follows the window's.
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    return false;
  }
  *font = metrics.lfMessageFont;
  font->lfHeight = ::MulDiv(font->lfHeight, dpi, SystemDpi());
  return true;
}

}  // namespace quillan::platform::win32
