// Windows device-independent bitmaps (packed DIBs: a BITMAPINFOHEADER, the palette, the pixel
// rows) and BMP files (the same behind the 14-byte "BM" file header). The icon and image-list
// formats are built from these, so their readers share the checked layout below.
//
// Decoded: 1, 4 and 8 bits per pixel with a palette, 16 (5-5-5), 24 and 32 bits per pixel,
// rows bottom-up (positive height) or top-down (negative height), headers of 40 bytes or
// longer (the later header versions start with the same fields). Refused: every compressed
// kind (RLE4, RLE8, bit fields, JPEG, PNG), and every size, offset or palette count that the
// bytes present do not hold.
#ifndef QUILLAN_PLATFORM_IMAGE_BMP_H_
#define QUILLAN_PLATFORM_IMAGE_BMP_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/image.h"

namespace quillan::platform {

inline constexpr std::size_t kBitmapFileHeaderSize = 14;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;
inline constexpr std::uint32_t kBiRgb = 0;  // uncompressed, the only kind decoded

struct BitmapInfoHeader {
  std::uint32_t header_size = kBitmapInfoHeaderSize;
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: rows stored bottom-up; negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bit_count = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t image_size = 0;
  std::int32_t x_pixels_per_meter = 0;
  std::int32_t y_pixels_per_meter = 0;
  std::uint32_t colors_used = 0;
  std::uint32_t colors_important = 0;
};

// The first 40 bytes of the header at `offset`; nothing when they are not all present.
// Only reads the fields: ParseDibLayout checks them.
std::optional<BitmapInfoHeader> ParseBitmapInfoHeader(std::span<const std::uint8_t> bytes,
                                                      std::size_t offset);
// The 40-byte header (a larger header_size is written as 40).
void AppendBitmapInfoHeader(const BitmapInfoHeader& header, std::vector<std::uint8_t>* out);

// Bytes of one pixel row: rows are padded to whole 32-bit words. Nothing when the width is
// not within 1 to kMaxImageSide or the depth is not one of the DIB depths.
std::optional<std::size_t> DibRowStride(int width, int bits_per_pixel);

// Where the parts of a DIB lie within a span, every one checked to be present.
struct DibLayout {
  BitmapInfoHeader header;
  int width = 0;
  int rows = 0;  // rows of colour pixels
  bool top_down = false;
  std::size_t palette_offset = 0;
  std::size_t palette_entries = 0;  // present in the bytes, whatever the depth
  std::size_t bits_offset = 0;
  std::size_t row_stride = 0;
  std::size_t bits_size = 0;

  std::size_t end() const { return bits_offset + bits_size; }
};

struct DibLayoutOptions {
  // The colour rows when the header's height counts more (an icon's header counts its AND
  // mask as well); nothing means the header's height.
  std::optional<int> rows;
  // Where the pixel rows start (a BMP file's header says so); nothing means right after the
  // palette, as in a packed DIB. It may leave a gap after the palette, never an overlap.
  std::optional<std::size_t> bits_offset;
};

// The layout of the DIB whose header starts at `header_offset`, or nothing when the header
// is not one this module decodes or any part lies beyond the span.
std::optional<DibLayout> ParseDibLayout(std::span<const std::uint8_t> bytes,
                                        std::size_t header_offset,
                                        const DibLayoutOptions& options = {});

// What the fourth byte of a 32-bit pixel means. Formats written before alpha existed leave
// it 0 everywhere, which must not turn the picture invisible.
enum class DibAlpha {
  kAsStored,
  kOpaqueWhenAllZero,
};

// The pixels of a laid-out DIB (the layout must come from ParseDibLayout over the same
// bytes). Below 32 bits per pixel every pixel is opaque; an index past the palette gives
// opaque black.
Image DecodeDibPixels(std::span<const std::uint8_t> bytes, const DibLayout& layout,
                      DibAlpha alpha);

// The layout of a BMP file (offsets within `file`): for readers that need the depth or the
// alpha as stored. Nothing without the "BM" file header or with a DIB that ParseDibLayout
// refuses.
std::optional<DibLayout> ParseBmpFileLayout(std::span<const std::uint8_t> file);

// A packed DIB or a BMP file as a picture; a 32-bit one whose alpha is 0 everywhere is
// opaque. `consumed` receives the bytes up to the end of the pixel rows.
std::optional<Image> DecodeDib(std::span<const std::uint8_t> dib);
std::optional<Image> DecodeBmpFile(std::span<const std::uint8_t> file,
                                   std::size_t* consumed = nullptr);

// Palette pictures for the writers: 1, 4 or 8 bits per pixel, one index per pixel row-major
// from the top, palette entries as pixels (their alpha is not stored).
struct IndexedImage {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 8;
  std::vector<Pixel> palette;
  std::vector<std::uint8_t> indexes;
};

// A bottom-up packed DIB of 24 or 32 bits per pixel (32 keeps alpha in the fourth byte);
// empty for another depth or a picture outside the size bounds.
std::vector<std::uint8_t> EncodeDib(const Image& image, int bits_per_pixel);
// A bottom-up packed DIB with the palette; empty when the picture is inconsistent (index
// count, palette larger than the depth allows, an index past the palette, size bounds).
std::vector<std::uint8_t> EncodeIndexedDib(const IndexedImage& image);
// Only the pixel rows of a consistent indexed picture, bottom-up, padded: the icon writer
// puts its colour rows and its AND mask behind one header.
void AppendIndexRows(const IndexedImage& image, std::vector<std::uint8_t>* out);
// A BMP file holding a packed DIB (the file header in front); empty when the DIB is not one
// that ParseDibLayout accepts.
std::vector<std::uint8_t> BmpFileFromDib(std::span<const std::uint8_t> dib);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_IMAGE_BMP_H_
