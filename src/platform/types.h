// The basic value types of the window layer: window handles, thread ids, message parameters,
// the queued message record, window procedures and geometry. Shaped after the Win32 types
// the runtime and the components are written against.
#ifndef QUILLAN_PLATFORM_TYPES_H_
#define QUILLAN_PLATFORM_TYPES_H_

#include <cstdint>
#include <functional>

namespace quillan::platform {

// A window handle. Handles are never reused within a process, so a stale handle stays
// invalid (IsWindow is false) instead of naming a newer window.
enum class Hwnd : std::uint32_t {};
inline constexpr Hwnd kNullHwnd{};

// Thread ids of the layer, given out per thread on first use; never 0.
using ThreadId = std::uint32_t;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
// A pointer-sized window value (GetWindowLongPtr / SetWindowLongPtr).
using LongPtr = std::intptr_t;

// Handles travel in message parameters (for example a control's handle in WM_COMMAND).
inline LParam HwndToLParam(Hwnd hwnd) { return static_cast<LParam>(hwnd); }
inline WParam HwndToWParam(Hwnd hwnd) { return static_cast<WParam>(hwnd); }
inline Hwnd HwndFromParam(std::uintptr_t value) { return static_cast<Hwnd>(value); }

// Packing of two 16-bit values into one parameter, as Win32 messages use it.
inline constexpr std::uint16_t LoWord(std::uintptr_t value) { return value & 0xFFFF; }
inline constexpr std::uint16_t HiWord(std::uintptr_t value) { return (value >> 16) & 0xFFFF; }
inline constexpr LParam MakeLParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<LParam>(static_cast<std::uint32_t>(low) |
                             (static_cast<std::uint32_t>(high) << 16));
}
inline constexpr WParam MakeWParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<WParam>(MakeLParam(low, high));
}

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Edges, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// One queued message (Win32 MSG). hwnd is kNullHwnd for a thread message.
struct Message {
  Hwnd hwnd = kNullHwnd;
  std::uint32_t message = 0;
  WParam wparam = 0;
  LParam lparam = 0;
  std::uint32_t time = 0;  // milliseconds since the layer started
  Point pt;
};

// A window procedure. A plain function, as in Win32, so that it can be stored in a
// pointer-sized window value and chained (subclassing through SetWindowLongPtr and
// CallWindowProc); per-window data lives in the window's user data.
using WindowProc = LResult (*)(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

}  // namespace quillan::platform

template <>
struct std::hash<quillan::platform::Hwnd> {
  std::size_t operator()(quillan::platform::Hwnd hwnd) const noexcept {
    return std::hash<std::uint32_t>()(static_cast<std::uint32_t>(hwnd));
  }
};

#endif  // QUILLAN_PLATFORM_TYPES_H_
