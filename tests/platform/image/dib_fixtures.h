// Hand-made DIB and icon fixtures for the image tests: headers written field by field here
// (not by the code under test), and small pictures of every depth with the pixels they must
// give.
#ifndef QUILLAN_TESTS_PLATFORM_IMAGE_DIB_FIXTURES_H_
#define QUILLAN_TESTS_PLATFORM_IMAGE_DIB_FIXTURES_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace quillan::platform {

// Test failures show the pictures' pixels, not their bytes.
inline void PrintTo(const Image& image, std::ostream* out) {
  *out << image.width << "x" << image.height << " {" << std::hex;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    *out << (i % image.width == 0 ? (i ? " /" : "") : ",") << " " << image.pixels[i];
  }
  *out << std::dec << " }";
}

}  // namespace quillan::platform

namespace quillan::platform::image_fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe(Bytes* out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct DibHeaderFields {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bit_count = 0;
  std::uint32_t colors_used = 0;
  std::uint32_t compression = 0;
  std::uint16_t planes = 1;
  std::uint32_t header_size = 40;
};

inline Bytes DibHeader(const DibHeaderFields& f) {
  Bytes out;
  PutLe(&out, f.header_size, 4);
  PutLe(&out, static_cast<std::uint32_t>(f.width), 4);
  PutLe(&out, static_cast<std::uint32_t>(f.height), 4);
  PutLe(&out, f.planes, 2);
  PutLe(&out, f.bit_count, 2);
  PutLe(&out, f.compression, 4);
  PutLe(&out, 0, 4);   // image size
  PutLe(&out, 0, 8);   // resolution
  PutLe(&out, f.colors_used, 4);
  PutLe(&out, 0, 4);   // important colours
  return out;
}

// The 14-byte file header in front of a DIB whose pixel rows start at bits_offset.
inline Bytes BmpFileHeader(std::uint32_t file_size, std::uint32_t bits_offset) {
  Bytes out = {'B', 'M'};
  PutLe(&out, file_size, 4);
  PutLe(&out, 0, 4);
  PutLe(&out, bits_offset, 4);
  return out;
}

struct DibFixture {
  std::string name;
  Bytes dib;  // a packed DIB: header, palette, rows as stored
  int width;
  int height;
  std::vector<Pixel> expected;  // row-major from the top
};

// One small picture per depth and row order. Palette entries and rows are written as the
// format stores them: RGBQUAD is blue, green, red, 0; rows are padded to 4 bytes.
inline std::vector<DibFixture> DepthFixtures() {
  const Pixel red = 0xFFFF0000, green = 0xFF00FF00, black = 0xFF000000, white = 0xFFFFFFFF;
  const Pixel c1 = 0xFF112233, p0 = 0xFF010203, p1 = 0xFFFEDCBA;
  return {
      {"1bpp_bottom_up",
       Concat({DibHeader({.width = 3, .height = 2, .bit_count = 1}),
               {0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0},  // red, green
               {0xA0, 0, 0, 0,                              // bottom row: 1 0 1
                0x60, 0, 0, 0}}),                           // top row: 0 1 1
       3, 2, {red, green, green, green, red, green}},
      {"4bpp_top_down_short_palette",
       Concat({DibHeader({.width = 3, .height = -2, .bit_count = 4, .colors_used = 3}),
               {0, 0, 0, 0, 0x33, 0x22, 0x11, 0, 0xFF, 0xFF, 0xFF, 0},
               {0x12, 0x00, 0, 0,    // top row: 1 2 0
                0x21, 0x10, 0, 0}}),  // bottom row: 2 1 1
       3, 2, {c1, white, black, white, c1, c1}},
      {"8bpp_index_past_palette",
       Concat({DibHeader({.width = 2, .height = 2, .bit_count = 8, .colors_used = 2}),
               {0x03, 0x02, 0x01, 0, 0xBA, 0xDC, 0xFE, 0},
               {0x01, 0x07, 0, 0,    // bottom row: 1 7 (7 has no palette entry)
                0x00, 0x01, 0, 0}}),  // top row: 0 1
       2, 2, {p0, p1, p1, black}},
      {"16bpp_555",
       Concat({DibHeader({.width = 2, .height = 1, .bit_count = 16}),
               {0x00, 0x7C, 0x1F, 0x00}}),
       2, 1, {0xFFFF0000, 0xFF0000FF}},
      {"24bpp_bottom_up",
       Concat({DibHeader({.width = 2, .height = 2, .bit_count = 24}),
               {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0,
                0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0, 0}}),
       2, 2, {0xFF0C0B0A, 0xFF0F0E0D, 0xFF030201, 0xFF060504}},
      {"24bpp_top_down_with_suggested_palette",
       Concat({DibHeader({.width = 1, .height = -2, .bit_count = 24, .colors_used = 2}),
               {0xEE, 0xEE, 0xEE, 0, 0xEE, 0xEE, 0xEE, 0},
               {0x01, 0x02, 0x03, 0, 0x04, 0x05, 0x06, 0}}),
       1, 2, {0xFF030201, 0xFF060504}},
      {"32bpp_alpha",
       Concat({DibHeader({.width = 2, .height = 1, .bit_count = 32}),
               {0x01, 0x02, 0x03, 0x80, 0x04, 0x05, 0x06, 0x00}}),
       2, 1, {0x80030201, 0x00060504}},
      {"32bpp_alpha_all_zero_is_opaque",
       Concat({DibHeader({.width = 2, .height = 1, .bit_count = 32}),
               {0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06, 0x00}}),
       2, 1, {0xFF030201, 0xFF060504}},
  };
}

// An icon image: the DIB with the doubled height, every pixel `color`, then the AND mask
// with bit 1 wherever `masked(x, y)` (y from the top).
template <typename Masked>
inline Bytes EntryDib(int width, int height, int depth, Pixel color, Masked masked) {
  Bytes dib = DibHeader({.width = width, .height = 2 * height,
                         .bit_count = static_cast<std::uint16_t>(depth)});
  if (depth <= 8) {
    for (int i = 0; i < (1 << depth); ++i) {
      PutLe(&dib, i == 0 ? (color & 0xFFFFFF) : 0x808080, 4);  // every index is 0
    }
  }
  const int stride = ((width * depth + 31) / 32) * 4;
  for (int row = 0; row < height; ++row) {
    Bytes bytes(stride, 0);
    for (int x = 0; depth >= 24 && x < width; ++x) {
      for (int k = 0; k < depth / 8; ++k) bytes[x * (depth / 8) + k] = (color >> (8 * k)) & 0xFF;
    }
    dib.insert(dib.end(), bytes.begin(), bytes.end());
  }
  const int mask_stride = ((width + 31) / 32) * 4;
  for (int row = 0; row < height; ++row) {
    Bytes bytes(mask_stride, 0);
    for (int x = 0; x < width; ++x) {
      if (masked(x, height - 1 - row)) bytes[x / 8] |= 0x80 >> (x % 8);
    }
    dib.insert(dib.end(), bytes.begin(), bytes.end());
  }
  return dib;
}

inline Bytes EntryDib(int width, int height, int depth, Pixel color) {
  return EntryDib(width, height, depth, color, [](int, int) { return false; });
}

// An icon file of the given images. Unless `describe` is set, the directory's size and depth
// fields are left 0, because this layer's reader goes by the DIB headers, which are reliable.
inline Bytes IconFile(const std::vector<Bytes>& images, bool describe = false) {
  Bytes file = {0, 0, 1, 0};
  PutLe(&file, images.size(), 2);
  std::size_t offset = 6 + 16 * images.size();
  for (const Bytes& image : images) {
    PutLe(&file, describe ? image[4] : 0, 1);      // width
    PutLe(&file, describe ? image[8] / 2 : 0, 1);  // height: half the DIB's
    PutLe(&file, 0, 2);                            // colour count (0: not given), reserved
    PutLe(&file, 1, 2);
    PutLe(&file, describe ? image[14] : 0, 2);     // bits per pixel
    PutLe(&file, image.size(), 4);
    PutLe(&file, offset, 4);
    offset += image.size();
  }
  for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

}  // namespace quillan::platform::image_fixtures

#endif  // QUILLAN_TESTS_PLATFORM_IMAGE_DIB_FIXTURES_H_
