/*
 * Reads and writes the image-list stream. The reader checks the 28-byte header, then reads the
 * colour bitmap and, with the mask flag, a mask bitmap, each as a Grid. The offset that ReadGrid
 * advances tells where the next bitmap begins. Each image is cut from the grids by index, taking
 * alpha from 32-bit data or from the mask. The writer tiles the images four wide into a 32-bit
 * bitmap and a 1-bit mask, and emits the header and then both BMP files.
 */
#include "platform/image/image_list_stream.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/image/bmp.h"
#include "platform/image/little_endian.h"

namespace quillan::platform {

using image_internal::AppendU16;
using image_internal::AppendU32;
using image_internal::LittleEndianReader;

namespace {

// A decoded bitmap of the stream seen as a grid of cx by cy cells.
struct Grid {
  Image pixels;
  int columns = 0;
  std::size_t cells = 0;
  bool alpha_bytes = false;  // 32 bits per pixel: the fourth byte may carry alpha
};

// The BMP file at `offset`, as a grid that holds at least `count` cells.
std::optional<Grid> ReadGrid(std::span<const std::uint8_t> stream, std::size_t* offset, int cx,
                             int cy, int count) {
  const auto file = stream.subspan(*offset);
  const auto layout = ParseBmpFileLayout(file);
  if (!layout) return std::nullopt;
  Grid grid;
  // An 84x63 bitmap with cx = cy = 21 gives 4 columns and 12 cells; a single 126x21 row gives 6
  // columns and 6 cells. A partial cell at the right or bottom edge is not counted.
  grid.columns = layout->width / cx;
  grid.cells = static_cast<std::size_t>(grid.columns) * (layout->rows / cy);
  if (grid.cells < static_cast<std::size_t>(count)) return std::nullopt;
  grid.alpha_bytes = layout->header.bit_count == 32;
  grid.pixels = DecodeDibPixels(file, *layout, DibAlpha::kAsStored);
  *offset += layout->end();
  return grid;
}

Image CutCell(const Image& source, int columns, int index, int cx, int cy) {
  Image cell;
  cell.width = cx;
  cell.height = cy;
  cell.pixels.reserve(static_cast<std::size_t>(cx) * cy);
  // Image 5 in a 4-column grid of 21x21 cells sits at column 1, row 1: left 21, top 21.
  const int left = (index % columns) * cx;
  const int top = (index / columns) * cy;
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) cell.pixels.push_back(source.At(left + x, top + y));
  }
  return cell;
}

// A mask pixel is transparent when it is nearer white than black: the mask is converted to
// a monochrome bitmap by colour, whatever its palette order.
bool IsTransparentMaskPixel(Pixel pixel) {
  // White sums to 765 and is transparent; black sums to 0 and is opaque.
  return PixelRed(pixel) + PixelGreen(pixel) + PixelBlue(pixel) >= 3 * 128;
}

bool FitsInt16(int value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

std::optional<ImageListData> ReadImageListStream(std::span<const std::uint8_t> stream,
                                                 std::size_t* consumed) {
  LittleEndianReader reader(stream);
  const std::uint16_t magic = reader.U16();
  const std::uint16_t version = reader.U16();
  const int current_count = reader.I16();
  const int max_count = reader.I16();
  ImageListData list;
  list.grow = reader.I16();
  list.cx = reader.I16();
  list.cy = reader.I16();
  list.background_color = reader.U32();
  list.flags = reader.U16();
  for (std::int16_t& overlay : list.overlays) overlay = reader.I16();
  // Every field is read before this single ok() check; a short stream makes them all 0 and fails
  // here.
  if (!reader.ok() || magic != kImageListMagic || version != kImageListVersion) {
    return std::nullopt;
  }
  // I16 sign-extends, so a count stored as 0x8000 or above arrives negative and is rejected.
  if (current_count < 0 || max_count < 0 || list.cx < 1 || list.cy < 1 ||
      list.cx > kMaxImageSide || list.cy > kMaxImageSide) {
    return std::nullopt;
  }

  std::size_t offset = reader.offset();
  const auto colors = ReadGrid(stream, &offset, list.cx, list.cy, current_count);
  if (!colors) return std::nullopt;
  std::optional<Grid> mask;
  // Without the mask flag no second bitmap is read, and images without alpha come out fully
  // opaque.
  if (list.flags & kIlcMask) {
    mask = ReadGrid(stream, &offset, list.cx, list.cy, current_count);
    if (!mask) return std::nullopt;
  }

  list.images.reserve(current_count);
  for (int i = 0; i < current_count; ++i) {
    Image image = CutCell(colors->pixels, colors->columns, i, list.cx, list.cy);
    // Decided per image: in one 32-bit bitmap, an image with some nonzero alpha keeps it, while
    // one with all alpha 0 is rebuilt from the mask.
    const bool has_alpha =
        colors->alpha_bytes && std::any_of(image.pixels.begin(), image.pixels.end(),
                                           [](Pixel pixel) { return PixelAlpha(pixel) != 0; });
    if (!has_alpha) {
      const Image cell_mask =
          mask ? CutCell(mask->pixels, mask->columns, i, list.cx, list.cy) : Image{};
      for (std::size_t p = 0; p < image.pixels.size(); ++p) {
        // Both cells are cx by cy and row-major, so index p is the same pixel in each.
        const bool transparent = mask && IsTransparentMaskPixel(cell_mask.pixels[p]);
        image.pixels[p] = WithAlpha(image.pixels[p], transparent ? 0 : 0xFF);
      }
    }
    list.images.push_back(std::move(image));
  }
  if (consumed) *consumed = offset;
  return list;
}

std::optional<std::vector<std::uint8_t>> WriteImageListStream(const ImageListData& list) {
  // Counts and grow are written as 16-bit signed fields, hence at most 32767 images and an int16
  // grow.
  if (list.images.size() > 0x7FFF || list.cx < 1 || list.cy < 1 || !FitsInt16(list.grow)) {
    return std::nullopt;
  }
  const int count = static_cast<int>(list.images.size());
  for (const Image& image : list.images) {
    if (image.width != list.cx || image.height != list.cy ||
        image.pixels.size() != static_cast<std::size_t>(list.cx) * list.cy) {
      return std::nullopt;
    }
  }
  // There is at least one row even with no images; 6 images give (6+3)/4 = 2 rows.
  const int rows = std::max(1, (count + kImageListGridColumns - 1) / kImageListGridColumns);
  // In 64 bits: cx and rows are each below 2^15, their products are not.
  const std::int64_t width = std::int64_t{list.cx} * kImageListGridColumns;
  const std::int64_t height = std::int64_t{list.cy} * rows;
  if (width > kMaxImageSide || height > kMaxImageSide) return std::nullopt;

  // This cannot fail, since both sides lie in 1 to kMaxImageSide after the checks above. Cells
  // past the last image stay 0.
  Image colors = *Image::Create(static_cast<int>(width), static_cast<int>(height));
  // Every mask bit starts at 1, so unused cells are transparent in the mask as well.
  IndexedImage mask{colors.width, colors.height, 1,
                    {MakePixel(0xFF, 0, 0, 0), MakePixel(0xFF, 0xFF, 0xFF, 0xFF)},
                    std::vector<std::uint8_t>(colors.pixels.size(), 1)};
  for (int i = 0; i < count; ++i) {
    const int left = (i % kImageListGridColumns) * list.cx;
    const int top = (i / kImageListGridColumns) * list.cy;
    const Image& image = list.images[i];
    for (int y = 0; y < list.cy; ++y) {
      for (int x = 0; x < list.cx; ++x) {
        const Pixel pixel = image.At(x, y);
        colors.At(left + x, top + y) = pixel;
        mask.indexes[static_cast<std::size_t>(top + y) * colors.width + left + x] =
            PixelAlpha(pixel) < 128 ? 1 : 0;
      }
    }
  }

  std::vector<std::uint8_t> out;
  AppendU16(kImageListMagic, &out);
  AppendU16(kImageListVersion, &out);
  AppendU16(static_cast<std::uint16_t>(count), &out);
  AppendU16(static_cast<std::uint16_t>(count), &out);
  AppendU16(static_cast<std::uint16_t>(list.grow), &out);
  AppendU16(static_cast<std::uint16_t>(list.cx), &out);
  AppendU16(static_cast<std::uint16_t>(list.cy), &out);
  AppendU32(list.background_color, &out);
  // The depth bits are replaced by the 32-bit depth and the mask flag, matching the two bitmaps
  // written below.
  AppendU16(static_cast<std::uint16_t>((list.flags & ~kIlcColorMask) | kIlcColor32 | kIlcMask),
            &out);
  for (std::int16_t overlay : list.overlays) AppendU16(static_cast<std::uint16_t>(overlay), &out);
  const auto color_file = BmpFileFromDib(EncodeDib(colors, 32));
  const auto mask_file = BmpFileFromDib(EncodeIndexedDib(mask));
  out.insert(out.end(), color_file.begin(), color_file.end());
  out.insert(out.end(), mask_file.begin(), mask_file.end());
  return out;
}

}  // namespace quillan::platform
