// Any bytes as an icon file, asked for several sizes: refused, or one entry decoded without
// reading past the input; a decoded picture written as an 8-bit icon reads back at its size
// with the transparency the writer's threshold gives.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/image/icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (int preferred : {16, 32, 256}) {
    const auto image = quillan::platform::ReadIcon(bytes, preferred);
    if (!image) continue;
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) {
      std::abort();
    }
    const auto icon = quillan::platform::WriteIcon8(*image);
    if (!icon) {
      if (image->width <= 256 && image->height <= 256) std::abort();
      continue;
    }
    const auto back = quillan::platform::ReadIcon(*icon, preferred);
    if (!back || back->width != image->width || back->height != image->height) std::abort();
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
      const bool opaque = quillan::platform::PixelAlpha(image->pixels[i]) >= 128;
      if (quillan::platform::PixelAlpha(back->pixels[i]) != (opaque ? 0xFF : 0)) std::abort();
    }
  }
  return 0;
}
