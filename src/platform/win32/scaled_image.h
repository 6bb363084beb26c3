// A picture drawn at another size, for showing the layer's pictures (drawn for 96 pixels per
// inch) on a monitor of another scale.
#ifndef QUILLAN_PLATFORM_WIN32_SCALED_IMAGE_H_
#define QUILLAN_PLATFORM_WIN32_SCALED_IMAGE_H_

#include "platform/image/image.h"

namespace quillan::platform::win32 {

// The picture at `width` x `height` (each 1 to kMaxImageSide): each new pixel is the average
// of the old pixels it covers, weighted by how much of each it covers, with colours weighted
// by their alpha (a transparent pixel's colour does not bleed into its neighbours). The same
// size gives the same picture; an empty picture or size gives an empty one.
Image ScaledImage(const Image& image, int width, int height);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_SCALED_IMAGE_H_
