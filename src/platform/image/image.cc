/*
 * Builds a picture of one fill value, refusing any side outside 1 to kMaxImageSide before
 * allocating anything.
 */
#include "platform/image/image.h"

namespace quillan::platform {

std::optional<Image> Image::Create(int width, int height, Pixel fill) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
    return std::nullopt;
  }
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, fill);
  return image;
}

}  // namespace quillan::platform
