// Window styles, extended styles and ShowWindow commands of the window layer (Win32 numbers).
// The layer keeps a window's styles itself; back ends show what the bits ask for.
#ifndef QUILLAN_PLATFORM_STYLES_H_
#define QUILLAN_PLATFORM_STYLES_H_

#include <cstdint>

namespace quillan::platform {

// This is zero, so an overlapped window is just the absence of the popup and child bits, and
// testing it with & never succeeds.
inline constexpr std::uint32_t kWsOverlapped = 0x00000000;
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kWsChild = 0x40000000;
inline constexpr std::uint32_t kWsMinimize = 0x20000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr std::uint32_t kWsDisabled = 0x08000000;
inline constexpr std::uint32_t kWsClipSiblings = 0x04000000;
inline constexpr std::uint32_t kWsClipChildren = 0x02000000;
inline constexpr std::uint32_t kWsMaximize = 0x01000000;
// This is Border and DlgFrame together (0x00800000 | 0x00400000), so a check for it must compare
// (style & kWsCaption) with kWsCaption in full.
inline constexpr std::uint32_t kWsCaption = 0x00C00000;
inline constexpr std::uint32_t kWsBorder = 0x00800000;
inline constexpr std::uint32_t kWsDlgFrame = 0x00400000;
inline constexpr std::uint32_t kWsVScroll = 0x00200000;
inline constexpr std::uint32_t kWsHScroll = 0x00100000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000;
inline constexpr std::uint32_t kWsGroup = 0x00020000;
inline constexpr std::uint32_t kWsTabStop = 0x00010000;
// This shares its bit with kWsGroup, and kWsMaximizeBox shares one with kWsTabStop, so a set bit
// alone does not tell which was meant.
inline constexpr std::uint32_t kWsMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kWsMaximizeBox = 0x00010000;

// Extended styles are a separate word from the styles above; kWsExStaticEdge has the same value as
// kWsGroup without clashing with it.
inline constexpr std::uint32_t kWsExDlgModalFrame = 0x00000001;
inline constexpr std::uint32_t kWsExTopmost = 0x00000008;
inline constexpr std::uint32_t kWsExToolWindow = 0x00000080;
inline constexpr std::uint32_t kWsExClientEdge = 0x00000200;
inline constexpr std::uint32_t kWsExStaticEdge = 0x00020000;

// ShowWindow commands.
inline constexpr int kSwHide = 0;
// ShowWindow commands are sequential numbers, not bits, and cannot be combined.
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMinimized = 2;
inline constexpr int kSwShowMaximized = 3;
inline constexpr int kSwShowNoActivate = 4;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwShowMinNoActive = 7;
inline constexpr int kSwShowNa = 8;
inline constexpr int kSwRestore = 9;

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_STYLES_H_
