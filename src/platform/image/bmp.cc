/*
 * Reads and writes uncompressed DIBs. Reading goes through ParseDibLayout, which takes the header
 * fields from ParseBitmapInfoHeader, refuses what it does not decode, and checks that palette and
 * pixel rows lie inside the span. DecodeDibPixels then reads only at those checked offsets, and
 * ParseBmpFileLayout adds the 14-byte file header and passes its pixel offset in as an option. The
 * writers emit bottom-up rows padded to DibRowStride, and BmpFileFromDib reparses a packed DIB to
 * learn how many bytes to copy.
 */
#include "platform/image/bmp.h"

#include <algorithm>

#include "platform/image/little_endian.h"

namespace quillan::platform {

using image_internal::AppendU16;
using image_internal::AppendU32;
using image_internal::LittleEndianReader;

namespace {

// A palette entry as stored: blue, green, red and a zero byte.
constexpr std::size_t kRgbQuadSize = 4;

bool IsDibDepth(int bits_per_pixel) {
  switch (bits_per_pixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

// This is also true for 0, 2 or any value below 1, so callers test IsDibDepth first.
bool IsPaletteDepth(int bits_per_pixel) { return bits_per_pixel <= 8; }

// The index of pixel x in a row of 1, 4 or 8-bit indexes: the leftmost pixel sits in the
// high bits of the first byte.
std::uint8_t IndexAt(const std::uint8_t* row, int x, int bits_per_pixel) {
  // For x = 10 at 1 bit it reads byte 1 shifted right by 5; for x = 3 at 4 bits it reads the low
  // nibble of byte 1.
  switch (bits_per_pixel) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    default:
      return row[x];
  }
}

// Sets bits with OR, so the row must start zeroed.
void PutIndex(std::uint8_t* row, int x, int bits_per_pixel, std::uint8_t index) {
  switch (bits_per_pixel) {
    case 1:
      row[x >> 3] |= (index & 1) << (7 - (x & 7));
      break;
    case 4:
      row[x >> 1] |= (index & 0x0F) << ((x & 1) ? 0 : 4);
      break;
    default:
      row[x] = index;
  }
}

// A 5-bit channel spread over 0 to 255.
std::uint8_t Expand5(unsigned value) {
  // Copies the top bits into the low ones so both ends map exactly: 31 becomes 248 | 7 = 255, 16
  // becomes 132, and 0 stays 0.
  return static_cast<std::uint8_t>((value << 3) | (value >> 2));
}

void AppendRgbQuad(Pixel color, std::vector<std::uint8_t>* out) {
  out->push_back(PixelBlue(color));
  out->push_back(PixelGreen(color));
  out->push_back(PixelRed(color));
  out->push_back(0);
}

bool IsConsistent(const IndexedImage& image) {
  // Only 1, 4 and 8 bits per pixel pass, since both depth tests must hold.
  if (!IsPaletteDepth(image.bits_per_pixel) || !IsDibDepth(image.bits_per_pixel)) return false;
  if (image.width < 1 || image.height < 1 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide) {
    return false;
  }
  // An 8-bit picture may have 1 to 256 palette entries, a 1-bit one at most 2.
  if (image.palette.empty() || image.palette.size() > (std::size_t{1} << image.bits_per_pixel)) {
    return false;
  }
  if (image.indexes.size() != static_cast<std::size_t>(image.width) * image.height) return false;
  // Every index must name a palette entry, so a 2-entry palette allows only 0 and 1.
  return std::all_of(image.indexes.begin(), image.indexes.end(),
                     [&](std::uint8_t index) { return index < image.palette.size(); });
}

}  // namespace

std::optional<BitmapInfoHeader> ParseBitmapInfoHeader(std::span<const std::uint8_t> bytes,
                                                      std::size_t offset) {
  LittleEndianReader reader(bytes, offset);
  BitmapInfoHeader header;
  header.header_size = reader.U32();
  header.width = reader.I32();
  header.height = reader.I32();
  header.planes = reader.U16();
  header.bit_count = reader.U16();
  header.compression = reader.U32();
  header.image_size = reader.U32();
  header.x_pixels_per_meter = reader.I32();
  header.y_pixels_per_meter = reader.I32();
  header.colors_used = reader.U32();
  header.colors_important = reader.U32();
  // The reader's status is checked once, after all eleven fields, so one short span refuses the
  // whole header.
  if (!reader.ok()) return std::nullopt;
  return header;
}

void AppendBitmapInfoHeader(const BitmapInfoHeader& header, std::vector<std::uint8_t>* out) {
  AppendU32(kBitmapInfoHeaderSize, out);
  AppendU32(static_cast<std::uint32_t>(header.width), out);
  AppendU32(static_cast<std::uint32_t>(header.height), out);
  AppendU16(header.planes, out);
  AppendU16(header.bit_count, out);
  AppendU32(header.compression, out);
  AppendU32(header.image_size, out);
  AppendU32(static_cast<std::uint32_t>(header.x_pixels_per_meter), out);
  AppendU32(static_cast<std::uint32_t>(header.y_pixels_per_meter), out);
  AppendU32(header.colors_used, out);
  AppendU32(header.colors_important, out);
}

std::optional<std::size_t> DibRowStride(int width, int bits_per_pixel) {
  if (width < 1 || width > kMaxImageSide || !IsDibDepth(bits_per_pixel)) return std::nullopt;
  // At most 4096 * 32 bits: no overflow in any integer type used here.
  const std::size_t bits = static_cast<std::size_t>(width) * bits_per_pixel;
  // Width 5 at 1 bit gives 5 bits, one word, 4 bytes; width 3 at 24 bits gives 72 bits, 3 words,
  // 12 bytes.
  return (bits + 31) / 32 * 4;
}

std::optional<DibLayout> ParseDibLayout(std::span<const std::uint8_t> bytes,
                                        std::size_t header_offset,
                                        const DibLayoutOptions& options) {
  const auto header = ParseBitmapInfoHeader(bytes, header_offset);
  if (!header) return std::nullopt;
  // The header's own size decides where the palette starts; it must lie within the bytes.
  if (header->header_size < kBitmapInfoHeaderSize ||
      header->header_size > bytes.size() - header_offset) {
    return std::nullopt;
  }
  // Only one plane and no compression are decoded, so RLE and bit-field headers stop here.
  if (header->planes != 1 || header->compression != kBiRgb) return std::nullopt;

  DibLayout layout;
  layout.header = *header;
  layout.width = header->width;
  // In 64 bits, so that the most negative height has a magnitude.
  const std::int64_t signed_height = header->height;
  const std::int64_t header_rows = signed_height < 0 ? -signed_height : signed_height;
  // With a header height of 64 and options.rows of 32, only 32 stored rows are laid out; a request
  // for 65 is refused.
  const std::int64_t rows = options.rows ? *options.rows : header_rows;
  if (rows < 1 || rows > kMaxImageSide || rows > header_rows) return std::nullopt;
  layout.rows = static_cast<int>(rows);
  // A negative height only flips the stored row order, and rows is positive from here on.
  layout.top_down = signed_height < 0;

  const auto stride = DibRowStride(header->width, header->bit_count);
  if (!stride) return std::nullopt;
  layout.row_stride = *stride;

  layout.palette_offset = header_offset + header->header_size;
  const std::size_t room = bytes.size() - layout.palette_offset;
  if (IsPaletteDepth(header->bit_count)) {
    const std::size_t most = std::size_t{1} << header->bit_count;
    if (header->colors_used > most) return std::nullopt;
    // A zero count means the full palette: 16 entries at 4 bits, 256 at 8.
    layout.palette_entries = header->colors_used == 0 ? most : header->colors_used;
  } else {
    // A palette beside direct colours only suggests colours for a palette display; it is
    // present in the bytes all the same and must be stepped over.
    layout.palette_entries = header->colors_used;
  }
  // Compared by division so that a huge count cannot overflow the multiplication on the next line.
  if (layout.palette_entries > room / kRgbQuadSize) return std::nullopt;
  const std::size_t palette_end = layout.palette_offset + layout.palette_entries * kRgbQuadSize;

  layout.bits_offset = options.bits_offset ? *options.bits_offset : palette_end;
  // bits_offset never exceeds bytes.size() past this check, which keeps the subtraction below from
  // wrapping.
  if (layout.bits_offset < palette_end || layout.bits_offset > bytes.size()) return std::nullopt;
  // Both factors are bounded (stride by the width limit, rows by the height limit).
  layout.bits_size = layout.row_stride * static_cast<std::size_t>(layout.rows);
  // Written as a subtraction so no sum can overflow; with this check, every row DecodeDibPixels
  // reads lies in the span.
  if (layout.bits_size > bytes.size() - layout.bits_offset) return std::nullopt;
  return layout;
}

Image DecodeDibPixels(std::span<const std::uint8_t> bytes, const DibLayout& layout,
                      DibAlpha alpha) {
  Image image;
  image.width = layout.width;
  image.height = layout.rows;
  image.pixels.resize(static_cast<std::size_t>(layout.width) * layout.rows);

  // Palette entries are read as opaque, and the fourth byte of each quad is ignored.
  std::vector<Pixel> palette(layout.palette_entries);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint8_t* quad = bytes.data() + layout.palette_offset + i * kRgbQuadSize;
    palette[i] = MakePixel(0xFF, quad[2], quad[1], quad[0]);
  }

  const int depth = layout.header.bit_count;
  bool any_alpha = false;
  for (int y = 0; y < layout.rows; ++y) {
    // Bottom-up storage puts the top row last: with 4 rows, y = 0 reads stored row 3.
    const int stored_row = layout.top_down ? y : layout.rows - 1 - y;
    const std::uint8_t* row = bytes.data() + layout.bits_offset +
                              static_cast<std::size_t>(stored_row) * layout.row_stride;
    for (int x = 0; x < layout.width; ++x) {
      Pixel pixel;
      if (IsPaletteDepth(depth)) {
        const std::uint8_t index = IndexAt(row, x, depth);
        pixel = index < palette.size() ? palette[index] : MakePixel(0xFF, 0, 0, 0);
      } else if (depth == 16) {
        // Little-endian 5-5-5 with the top bit unused: 0x7C00 gives red 255, green 0, blue 0.
        const unsigned value = row[2 * x] | (row[2 * x + 1] << 8);
        pixel = MakePixel(0xFF, Expand5((value >> 10) & 0x1F), Expand5((value >> 5) & 0x1F),
                          Expand5(value & 0x1F));
      } else if (depth == 24) {
        const std::uint8_t* p = row + 3 * x;
        // Stored in blue, green, red order, so p[2] is red.
        pixel = MakePixel(0xFF, p[2], p[1], p[0]);
      } else {
        const std::uint8_t* p = row + 4 * x;
        pixel = MakePixel(p[3], p[2], p[1], p[0]);
        // Remembers whether any pixel has a nonzero alpha, for the all-zero rule below.
        any_alpha |= p[3] != 0;
      }
      image.At(x, y) = pixel;
    }
  }
  // Only a 32-bit picture whose every alpha byte is 0 is made opaque; one nonzero alpha keeps
  // every value as stored.
  if (depth == 32 && !any_alpha && alpha == DibAlpha::kOpaqueWhenAllZero) {
    for (Pixel& pixel : image.pixels) pixel = WithAlpha(pixel, 0xFF);
  }
  return image;
}

std::optional<Image> DecodeDib(std::span<const std::uint8_t> dib) {
  const auto layout = ParseDibLayout(dib, 0);
  if (!layout) return std::nullopt;
  return DecodeDibPixels(dib, *layout, DibAlpha::kOpaqueWhenAllZero);
}

std::optional<DibLayout> ParseBmpFileLayout(std::span<const std::uint8_t> file) {
  LittleEndianReader reader(file);
  const std::uint16_t magic = reader.U16();
  reader.U32();  // the file size: often wrong in the wild, and the layout gives the end
  reader.U32();  // reserved
  const std::uint32_t bits_offset = reader.U32();
  if (!reader.ok() || magic != 0x4D42) return std::nullopt;  // "BM"
  DibLayoutOptions options;
  options.bits_offset = bits_offset;
  // The info header starts right after the 14-byte file header, and bits_offset counts from the
  // file's start, as every layout offset does.
  return ParseDibLayout(file, kBitmapFileHeaderSize, options);
}

std::optional<Image> DecodeBmpFile(std::span<const std::uint8_t> file, std::size_t* consumed) {
  const auto layout = ParseBmpFileLayout(file);
  if (!layout) return std::nullopt;
  // The count covers file header, info header, palette, any gap and the pixel rows.
  if (consumed) *consumed = layout->end();
  return DecodeDibPixels(file, *layout, DibAlpha::kOpaqueWhenAllZero);
}

std::vector<std::uint8_t> EncodeDib(const Image& image, int bits_per_pixel) {
  if (bits_per_pixel != 24 && bits_per_pixel != 32) return {};
  // Width is checked by DibRowStride below, and height and pixel count are checked here.
  if (image.height < 1 || image.height > kMaxImageSide ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    return {};
  }
  const auto stride = DibRowStride(image.width, bits_per_pixel);
  if (!stride) return {};

  BitmapInfoHeader header;
  header.width = image.width;
  header.height = image.height;
  header.bit_count = static_cast<std::uint16_t>(bits_per_pixel);
  // For example, width 3 at 24 bits with 2 rows gives a stride of 12 and an image_size of 24.
  header.image_size = static_cast<std::uint32_t>(*stride * image.height);
  std::vector<std::uint8_t> out;
  out.reserve(kBitmapInfoHeaderSize + header.image_size);
  AppendBitmapInfoHeader(header, &out);
  const int bytes_per_pixel = bits_per_pixel / 8;
  // Rows are written from the bottom to match the positive height in the header.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Pixel pixel = image.At(x, y);
      out.push_back(PixelBlue(pixel));
      out.push_back(PixelGreen(pixel));
      out.push_back(PixelRed(pixel));
      if (bytes_per_pixel == 4) out.push_back(PixelAlpha(pixel));
    }
    // Pads the row with zeros: width 3 at 24 bits writes 9 bytes and adds 3 to reach the 12-byte
    // stride.
    out.resize(out.size() + *stride - static_cast<std::size_t>(image.width) * bytes_per_pixel);
  }
  return out;
}

void AppendIndexRows(const IndexedImage& image, std::vector<std::uint8_t>* out) {
  if (!IsConsistent(image)) return;
  // Cannot be empty, because IsConsistent has checked width and depth.
  const std::size_t stride = *DibRowStride(image.width, image.bits_per_pixel);
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t row_start = out->size();
    // resize zero-fills the new row, which PutIndex relies on since it only sets bits.
    out->resize(row_start + stride);
    for (int x = 0; x < image.width; ++x) {
      PutIndex(out->data() + row_start, x, image.bits_per_pixel,
               image.indexes[static_cast<std::size_t>(y) * image.width + x]);
    }
  }
}

std::vector<std::uint8_t> EncodeIndexedDib(const IndexedImage& image) {
  if (!IsConsistent(image)) return {};
  const std::size_t stride = *DibRowStride(image.width, image.bits_per_pixel);
  BitmapInfoHeader header;
  header.width = image.width;
  header.height = image.height;
  header.bit_count = static_cast<std::uint16_t>(image.bits_per_pixel);
  header.image_size = static_cast<std::uint32_t>(stride * image.height);
  // colors_used records the actual palette length, so a reader steps over exactly these quads.
  header.colors_used = static_cast<std::uint32_t>(image.palette.size());
  std::vector<std::uint8_t> out;
  AppendBitmapInfoHeader(header, &out);
  for (Pixel color : image.palette) AppendRgbQuad(color, &out);
  AppendIndexRows(image, &out);
  return out;
}

std::vector<std::uint8_t> BmpFileFromDib(std::span<const std::uint8_t> dib) {
  const auto layout = ParseDibLayout(dib, 0);
  if (!layout) return {};
  // Reparsing both checks the DIB and gives its end, so bytes beyond the pixel rows are not
  // copied.
  const std::size_t file_size = kBitmapFileHeaderSize + layout->end();
  std::vector<std::uint8_t> out;
  out.reserve(file_size);
  AppendU16(0x4D42, &out);  // "BM"
  AppendU32(static_cast<std::uint32_t>(file_size), &out);
  AppendU32(0, &out);
  // The layout's offset counts from the DIB's start, and the file header in front moves it by 14.
  AppendU32(static_cast<std::uint32_t>(kBitmapFileHeaderSize + layout->bits_offset), &out);
  out.insert(out.end(), dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(layout->end()));
  return out;
}

}  // namespace quillan::platform
