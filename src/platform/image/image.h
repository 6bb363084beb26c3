// A plain RGBA picture as the window layer's image formats decode it and its back ends show
// it. Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, row by row from the top.
#ifndef QUILLAN_PLATFORM_IMAGE_IMAGE_H_
#define QUILLAN_PLATFORM_IMAGE_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillan::platform {

// Upper bound of either side. The decoders check it before they allocate, so that a header
// claiming a huge picture costs nothing; icons and toolbar strips are far smaller.
inline constexpr int kMaxImageSide = 4096;

using Pixel = std::uint32_t;

inline constexpr Pixel MakePixel(std::uint8_t alpha, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue) {
  return (Pixel{alpha} << 24) | (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}
inline constexpr std::uint8_t PixelAlpha(Pixel pixel) { return pixel >> 24; }
inline constexpr std::uint8_t PixelRed(Pixel pixel) { return (pixel >> 16) & 0xFF; }
inline constexpr std::uint8_t PixelGreen(Pixel pixel) { return (pixel >> 8) & 0xFF; }
inline constexpr std::uint8_t PixelBlue(Pixel pixel) { return pixel & 0xFF; }
inline constexpr Pixel WithAlpha(Pixel pixel, std::uint8_t alpha) {
  return (pixel & 0x00FFFFFF) | (Pixel{alpha} << 24);
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // width * height, row-major from the top

  // A picture of the given size filled with one pixel value, or nothing when a side is not
  // within 1 to kMaxImageSide.
  static std::optional<Image> Create(int width, int height, Pixel fill = 0);

  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

  friend bool operator==(const Image&, const Image&) = default;
};

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_IMAGE_IMAGE_H_
