// The layer's pictures as native ones: icons for windows and image lists for toolbars, from
// RGBA images with their alpha channel.
#ifndef QUILLAN_PLATFORM_WIN32_NATIVE_IMAGES_H_
#define QUILLAN_PLATFORM_WIN32_NATIVE_IMAGES_H_

#include "platform/icons.h"
#include "platform/image_lists.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

// A 32-bit top-down DIB section holding the picture; null when it cannot be made. The
// caller deletes it.
HBITMAP BitmapOf(const Image& image);
// The layer's icon as a native one; null for none. The caller destroys it.
HICON NativeIcon(HIcon icon);
// The layer's image list as a native one (32-bit pictures with alpha) with its pictures drawn
// at `dpi` pixels per inch (the layer's are drawn at 96); null for none or an empty list. The
// caller destroys it.
HIMAGELIST NativeImageList(HImageList list, int dpi);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_NATIVE_IMAGES_H_
