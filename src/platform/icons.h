// Icons of the window layer: pictures held by handle, made from an icon file or an image, and
// shown by back ends as a window's icon (WM_SETICON).
#ifndef QUILLAN_PLATFORM_ICONS_H_
#define QUILLAN_PLATFORM_ICONS_H_

#include <cstdint>
#include <span>

#include "platform/image/image.h"

namespace quillan::platform {

// Icons are never reused within a process, like window handles.
enum class HIcon : std::uint32_t {};
inline constexpr HIcon kNullIcon{};

HIcon CreateIconFromImage(Image image);
// The entry of an icon file (.ico) closest to `preferred_size` pixels square; kNullIcon when
// the data holds no readable icon.
HIcon CreateIconFromIcoData(std::span<const std::uint8_t> data, int preferred_size);
// The icon's picture; false for an unknown handle.
bool GetIconImage(HIcon icon, Image* image);
bool DestroyIcon(HIcon icon);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_ICONS_H_
