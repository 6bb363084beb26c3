// Pixels per inch on a desktop where each monitor has its own scale. The program declares
// itself aware of each monitor's scale (its manifest), so Windows neither stretches its windows
// nor tells it one scale for all: each top-level window learns its monitor's from the system
// and from WM_DPICHANGED when it moves to another monitor. The layer works at 96 pixels per
// inch; the back end shows it at each window's own.
//
// The per-monitor functions came with Windows 10 version 1607; they are looked up at run time,
// so that the program still starts (at the system's one scale) where they are missing.
#ifndef QUILLAN_PLATFORM_WIN32_DPI_H_
#define QUILLAN_PLATFORM_WIN32_DPI_H_

#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

// The pixels per inch that the layer's pixels are.
inline constexpr int kLayerDpi = 96;

// Layer pixels at `dpi`, and back (rounded to the nearest pixel).
inline int ScaleToDpi(int layer_pixels, int dpi) { return ::MulDiv(layer_pixels, dpi, kLayerDpi); }
inline int ScaleFromDpi(int native_pixels, int dpi) {
  return ::MulDiv(native_pixels, kLayerDpi, dpi);
}

// The system's pixels per inch (the primary monitor's when the process started).
int SystemDpi();
// The pixels per inch the window is shown at (GetDpiForWindow); the system's where the system
// has no per-window scale.
int WindowDpi(HWND window);
// The window rectangle around a client rectangle, with the frame's sizes at `dpi`.
void AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD ex_style, int dpi);
// The desktop's message font (the font of dialog texts) at `dpi`; false when the system
// gives none.
bool MessageFontForDpi(int dpi, LOGFONTW* font);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_DPI_H_
