// The layer's pictures (image.h: straight-alpha 0xAARRGGBB) as GdkPixbufs, for window icons
// and toolbar images.
#ifndef QUILLAN_PLATFORM_GTK_PIXBUFS_H_
#define QUILLAN_PLATFORM_GTK_PIXBUFS_H_

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/image/image.h"

namespace quillan::platform::gtk {

// A new pixbuf (the caller owns the reference) with the picture's pixels; null for an empty
// picture.
GdkPixbuf* PixbufOf(const Image& image);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_PIXBUFS_H_
