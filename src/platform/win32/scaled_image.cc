#include "platform/win32/scaled_image.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillan::platform::win32 {
namespace {

// How much of each old pixel a new pixel covers along one side. Both are measured in units of
// 1/(old * new) of the side, so the weights are whole numbers and those of each new pixel add
// up to `old`.
struct Span {
  int first = 0;  // the first old pixel covered
  std::vector<std::int64_t> weights;
};

std::vector<Span> SpansOf(int old_size, int new_size) {
  std::vector<Span> spans(static_cast<std::size_t>(new_size));
  for (int n = 0; n < new_size; ++n) {
    // The new pixel spans [n * old, (n + 1) * old); old pixel o spans [o * new, (o + 1) * new).
    const std::int64_t begin = static_cast<std::int64_t>(n) * old_size;
    const std::int64_t end = begin + old_size;
    Span& span = spans[static_cast<std::size_t>(n)];
    span.first = static_cast<int>(begin / new_size);
    for (int o = span.first; o < old_size; ++o) {
      const std::int64_t o_begin = static_cast<std::int64_t>(o) * new_size;
      if (o_begin >= end) break;
      const std::int64_t overlap = std::min(end, o_begin + new_size) - std::max(begin, o_begin);
      span.weights.push_back(overlap);
    }
  }
  return spans;
}

std::uint8_t Rounded(std::int64_t sum, std::int64_t total) {
  return static_cast<std::uint8_t>(std::min<std::int64_t>(255, (sum + total / 2) / total));
}

}  // namespace

Image ScaledImage(const Image& image, int width, int height) {
  if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) return Image{};
  if (width == image.width && height == image.height) return image;
  std::optional<Image> made = Image::Create(width, height);
  if (!made) return Image{};
  Image& scaled = *made;
  const std::vector<Span> columns = SpansOf(image.width, width);
  const std::vector<Span> rows = SpansOf(image.height, height);
  const std::int64_t total = static_cast<std::int64_t>(image.width) * image.height;
  for (int y = 0; y < height; ++y) {
    const Span& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const Span& column = columns[static_cast<std::size_t>(x)];
      std::int64_t alpha = 0;
      std::int64_t red = 0;
      std::int64_t green = 0;
      std::int64_t blue = 0;
      for (std::size_t j = 0; j < row.weights.size(); ++j) {
        const int old_y = row.first + static_cast<int>(j);
        for (std::size_t i = 0; i < column.weights.size(); ++i) {
          const Pixel pixel = image.At(column.first + static_cast<int>(i), old_y);
          const std::int64_t weight = row.weights[j] * column.weights[i];
          const std::int64_t covered = weight * PixelAlpha(pixel);
          alpha += covered;
          red += covered * PixelRed(pixel);
          green += covered * PixelGreen(pixel);
          blue += covered * PixelBlue(pixel);
        }
      }
      if (alpha == 0) {
        scaled.At(x, y) = 0;
        continue;
      }
      scaled.At(x, y) = MakePixel(Rounded(alpha, total), Rounded(red, alpha),
                                  Rounded(green, alpha), Rounded(blue, alpha));
    }
  }
  return scaled;
}

}  // namespace quillan::platform::win32
