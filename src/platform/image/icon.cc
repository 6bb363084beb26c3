/*
 * Reads and writes Windows icon files. ReadIcon walks the 6-byte directory and its 16-byte entries
 * with a LittleEndianReader. CheckEntry keeps only non-PNG DIB entries whose colour rows and AND
 * mask both lie inside the file. Suits ranks the survivors for the preferred size, and only the
 * winner is decoded, by DecodeCandidate. WriteIcon8 maps each pixel to the nearest entry of a
 * fixed 256-colour palette. It then writes a one-entry directory, the doubled-height header, the
 * palette, the colour rows and the mask rows.
 */
#include "platform/image/icon.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/image/bmp.h"
#include "platform/image/little_endian.h"

namespace quillan::platform {

using image_internal::AppendU16;
using image_internal::AppendU32;
using image_internal::AppendU8;
using image_internal::LittleEndianReader;

namespace {

constexpr std::uint16_t kIconResourceType = 1;
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconDirEntrySize = 16;
constexpr int kMaxIconSide = 256;  // the directory's size bytes say 1 to 255, 0 for 256

bool StartsWithPngSignature(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data.size() >= sizeof kSignature &&
         std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

// An entry whose colour rows and AND mask are all present.
struct IconCandidate {
  std::size_t entry_index = 0;
  std::span<const std::uint8_t> data;
  DibLayout layout;
};

// An entry whose data overlaps the directory is damaged: the directory's count is wrong.
std::optional<IconCandidate> CheckEntry(std::span<const std::uint8_t> file,
                                        std::size_t directory_end, std::size_t index,
                                        std::uint32_t size, std::uint32_t offset) {
  // The size is checked by subtracting offset from the file size, which cannot underflow once
  // offset ≤ file.size() holds, so a size near 2^32 never wraps a sum.
  if (offset < directory_end || offset > file.size() || size > file.size() - offset) {
    return std::nullopt;
  }
  const auto data = file.subspan(offset, size);
  if (StartsWithPngSignature(data)) return std::nullopt;
  const auto header = ParseBitmapInfoHeader(data, 0);
  // Icon images are stored bottom-up; their header counts the mask rows as well.
  if (!header || header->height < 2) return std::nullopt;
  DibLayoutOptions options;
  // A 32-by-32 entry stores height 64, so 32 colour rows are parsed; an odd height such as 65 also
  // gives 32.
  options.rows = header->height / 2;
  const auto layout = ParseDibLayout(data, 0, options);
  if (!layout) return std::nullopt;
  // The mask has 1 bit per pixel, with rows padded like any DIB row: width 32 gives 4 bytes a row,
  // 128 bytes for 32 rows. These must fit between the end of the colour rows and the end of the
  // entry.
  const std::size_t mask_size = *DibRowStride(layout->width, 1) * layout->rows;
  if (mask_size > data.size() - layout->end()) return std::nullopt;
  return IconCandidate{index, data, *layout};
}

// True when a suits a display of preferred_size better than b.
bool Suits(const IconCandidate& a, const IconCandidate& b, int preferred_size) {
  // For preferred 24, a 16x16 and a 32x32 entry are both 16 away, so the area test below picks the
  // 32x32.
  const auto distance = [preferred_size](const IconCandidate& c) {
    return std::abs(c.layout.width - preferred_size) + std::abs(c.layout.rows - preferred_size);
  };
  const auto area = [](const IconCandidate& c) { return c.layout.width * c.layout.rows; };
  if (distance(a) != distance(b)) return distance(a) < distance(b);
  if (area(a) != area(b)) return area(a) > area(b);
  if (a.layout.header.bit_count != b.layout.header.bit_count) {
    return a.layout.header.bit_count > b.layout.header.bit_count;
  }
  // ReadIcon replaces its best only on a strict win, so on a full tie the earlier entry stays.
  return a.entry_index < b.entry_index;
}

Image DecodeCandidate(const IconCandidate& candidate) {
  Image image = DecodeDibPixels(candidate.data, candidate.layout, DibAlpha::kAsStored);
  if (candidate.layout.header.bit_count == 32 &&
      std::any_of(image.pixels.begin(), image.pixels.end(),
                  [](Pixel pixel) { return PixelAlpha(pixel) != 0; })) {
    return image;
  }
  // The mask rows start right after the colour rows and are stored bottom-up, so picture row y
  // reads mask row height-1-y.
  const std::size_t stride = *DibRowStride(image.width, 1);
  const std::uint8_t* mask = candidate.data.data() + candidate.layout.end();
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = mask + static_cast<std::size_t>(image.height - 1 - y) * stride;
    for (int x = 0; x < image.width; ++x) {
      // Bits run from the most significant: x = 10 reads byte 1, bit 5.
      const bool transparent = (row[x >> 3] >> (7 - (x & 7))) & 1;
      image.At(x, y) = WithAlpha(image.At(x, y), transparent ? 0 : 0xFF);
    }
  }
  return image;
}

// The writer's palette: the 6x6x6 colour cube (levels 0, 51, ..., 255), then 40 grays, eight
// between each two of the cube's own grays, so that the many gray tones of icon art keep
// their shading. Entry 0 is black, which transparent pixels use.
using Palette8 = std::array<Pixel, 256>;

// Cube colours fill indexes 36r+6g+b, then 40 grays follow, 256 in all; index 0 is opaque black
// because every level starts at 0.
Palette8 MakePalette8() {
  Palette8 palette{};
  std::size_t next = 0;
  for (int red = 0; red < 6; ++red) {
    for (int green = 0; green < 6; ++green) {
      for (int blue = 0; blue < 6; ++blue) {
        palette[next++] = MakePixel(0xFF, red * 51, green * 51, blue * 51);
      }
    }
  }
  for (int step = 0; step < 5; ++step) {
    for (int part = 1; part <= 8; ++part) {
      // Step 0 gives 6, 11, ..., 45 between 0 and 51; step 4 gives 210 to 249. So no gray repeats
      // one of the cube's.
      const auto level = static_cast<std::uint8_t>(step * 51 + (part * 51 + 4) / 9);
      palette[next++] = MakePixel(0xFF, level, level, level);
    }
  }
  return palette;
}

// Linear search by squared RGB distance, ignoring alpha. The largest distance, 3*255^2 = 195075,
// is below the starting 2^30, so an index is always chosen; a tie keeps the lower index.
std::uint8_t NearestIndex(const Palette8& palette, Pixel pixel) {
  std::size_t best = 0;
  int best_distance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int red = PixelRed(pixel) - PixelRed(palette[i]);
    const int green = PixelGreen(pixel) - PixelGreen(palette[i]);
    const int blue = PixelBlue(pixel) - PixelBlue(palette[i]);
    const int distance = red * red + green * green + blue * blue;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::optional<Image> ReadIcon(std::span<const std::uint8_t> file, int preferred_size) {
  // Within the sizes an entry can have, so that distances cannot overflow.
  preferred_size = std::clamp(preferred_size, 1, kMaxImageSide);
  LittleEndianReader reader(file);
  const std::uint16_t reserved = reader.U16();
  const std::uint16_t type = reader.U16();
  const std::uint16_t count = reader.U16();
  // Any other reserved value or type, or a zero count, means the bytes are not an icon file.
  if (!reader.ok() || reserved != 0 || type != kIconResourceType || count == 0) {
    return std::nullopt;
  }
  std::optional<IconCandidate> best;
  for (std::size_t i = 0; i < count; ++i) {
    reader.U8();   // width: the DIB header says it reliably, the directory not always
    reader.U8();   // height
    reader.U8();   // colour count
    reader.U8();   // reserved
    reader.U16();  // planes
    reader.U16();  // bits per pixel
    const std::uint32_t size = reader.U32();
    const std::uint32_t offset = reader.U32();
    if (!reader.ok()) return std::nullopt;  // a directory cut short is no icon file
    // Each entry is checked against the end of the whole directory, 6 + 16*count bytes, so no
    // image may start inside any entry.
    const auto candidate =
        CheckEntry(file, kIconDirSize + kIconDirEntrySize * count, i, size, offset);
    if (candidate && (!best || Suits(*candidate, *best, preferred_size))) best = candidate;
  }
  if (!best) return std::nullopt;
  return DecodeCandidate(*best);
}

std::optional<std::vector<std::uint8_t>> WriteIcon8(const Image& image) {
  if (image.width < 1 || image.height < 1 || image.width > kMaxIconSide ||
      image.height > kMaxIconSide ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    return std::nullopt;
  }
  // Built on first use; C++ makes concurrent first calls wait for that one initialization.
  static const Palette8 palette = MakePalette8();

  IndexedImage colors{image.width, image.height, 8, {palette.begin(), palette.end()}, {}};
  IndexedImage mask{image.width, image.height, 1, {MakePixel(0xFF, 0, 0, 0),
                                                   MakePixel(0xFF, 0xFF, 0xFF, 0xFF)}, {}};
  colors.indexes.reserve(image.pixels.size());
  mask.indexes.reserve(image.pixels.size());
  for (Pixel pixel : image.pixels) {
    // Alpha 0 to 127 becomes colour index 0 with mask bit 1; the rest get their nearest palette
    // entry and mask bit 0.
    const bool transparent = PixelAlpha(pixel) < 128;
    colors.indexes.push_back(transparent ? 0 : NearestIndex(palette, pixel));
    mask.indexes.push_back(transparent ? 1 : 0);
  }

  const std::size_t color_rows_size = *DibRowStride(image.width, 8) * image.height;
  const std::size_t mask_rows_size = *DibRowStride(image.width, 1) * image.height;
  const std::size_t image_size =
      kBitmapInfoHeaderSize + palette.size() * 4 + color_rows_size + mask_rows_size;

  std::vector<std::uint8_t> out;
  out.reserve(kIconDirSize + kIconDirEntrySize + image_size);
  AppendU16(0, &out);
  AppendU16(kIconResourceType, &out);
  AppendU16(1, &out);
  // A side of 256 becomes 0 here, the directory's way of saying 256.
  AppendU8(static_cast<std::uint8_t>(image.width % kMaxIconSide), &out);
  AppendU8(static_cast<std::uint8_t>(image.height % kMaxIconSide), &out);
  AppendU8(0, &out);  // colour count: 0 stands for 256 or more
  AppendU8(0, &out);
  AppendU16(1, &out);  // planes
  AppendU16(8, &out);  // bits per pixel
  AppendU32(static_cast<std::uint32_t>(image_size), &out);
  // The single image starts right after the directory and its one entry, at byte 22.
  AppendU32(static_cast<std::uint32_t>(kIconDirSize + kIconDirEntrySize), &out);

  BitmapInfoHeader header;
  header.width = image.width;
  // The height is doubled because the mask rows follow the colour rows; CheckEntry halves it
  // again.
  header.height = 2 * image.height;
  header.bit_count = 8;
  header.image_size = static_cast<std::uint32_t>(color_rows_size + mask_rows_size);
  AppendBitmapInfoHeader(header, &out);
  // Entries go out as blue, green, red and a zero byte, the BMP palette order.
  for (Pixel color : palette) {
    out.push_back(PixelBlue(color));
    out.push_back(PixelGreen(color));
    out.push_back(PixelRed(color));
    out.push_back(0);
  }
  // Colour rows come first and mask rows after them, where DecodeCandidate looks for the mask.
  AppendIndexRows(colors, &out);
  AppendIndexRows(mask, &out);
  return out;
}

}  // namespace quillan::platform
