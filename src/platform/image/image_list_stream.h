// The common-controls image-list stream, as ImageList_Write writes it and ImageList_Read
// reads it: toolbars keep their button images in this form.
//
//   ILHEAD, 28 bytes, little-endian, packed to 2 bytes:
//     magic "IL" (0x4C49), version (0x0101), current image count, maximum image count,
//     grow count, image width cx, image height cy (all 16-bit), background colour
//     (COLORREF 0x00BBGGRR or CLR_NONE 0xFFFFFFFF), flags (16-bit: ILC_MASK and one
//     ILC_COLORx depth), four overlay image indexes (16-bit, -1 for none)
//   the images as a BMP file ("BM" file header, BITMAPINFOHEADER, palette, rows)
//   with ILC_MASK: the masks as a BMP file of the same grid (white, that is bit 1 in the
//   usual black-and-white palette: transparent)
//
// The bitmaps tile the images in a grid four images wide, image i in column i % 4 and row
// i / 4, with enough rows for the maximum count. Microsoft's reference pages for
// ImageList_Read, ImageList_Write and their Ex forms (learn.microsoft.com, commctrl.h)
// document neither ILHEAD nor the tiling; the four-wide grid is what the common controls
// write, as observed in their streams (wine-devel list, "ImageList - my findings",
// March 2003: six 21x21 images in an 84x63 bitmap). The oldest common controls used a single
// row instead, so the reader takes the column count from the bitmap's width (width / cx)
// and reads both; the writer writes the four-wide grid.
#ifndef QUILLAN_PLATFORM_IMAGE_IMAGE_LIST_STREAM_H_
#define QUILLAN_PLATFORM_IMAGE_IMAGE_LIST_STREAM_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/image.h"

namespace quillan::platform {

inline constexpr std::uint16_t kImageListMagic = 0x4C49;  // "IL"
inline constexpr std::uint16_t kImageListVersion = 0x0101;
inline constexpr std::size_t kImageListHeaderSize = 28;
inline constexpr int kImageListGridColumns = 4;

inline constexpr std::uint16_t kIlcMask = 0x0001;
inline constexpr std::uint16_t kIlcColor4 = 0x0004;
inline constexpr std::uint16_t kIlcColor8 = 0x0008;
inline constexpr std::uint16_t kIlcColor16 = 0x0010;
inline constexpr std::uint16_t kIlcColor24 = 0x0018;
inline constexpr std::uint16_t kIlcColor32 = 0x0020;
inline constexpr std::uint16_t kIlcColorMask = 0x00FE;  // the depth bits, ILC_COLORDDB too
inline constexpr std::uint32_t kClrNone = 0xFFFFFFFF;

struct ImageListData {
  int cx = 16;
  int cy = 16;
  std::uint16_t flags = kIlcMask | kIlcColor32;
  std::uint32_t background_color = kClrNone;
  int grow = 4;
  std::array<std::int16_t, 4> overlays = {-1, -1, -1, -1};
  // Each cx by cy. Read: transparency from a 32-bit image's alpha unless all of that
  // image's alpha bytes are 0 (images written before alpha existed), otherwise opaque with
  // the mask's transparent pixels at alpha 0.
  std::vector<Image> images;

  friend bool operator==(const ImageListData&, const ImageListData&) = default;
};

// The image list at the start of `stream`, or nothing for any damage: wrong magic or
// version, sizes outside 1 to kMaxImageSide, negative counts, a bitmap that is not a
// decodable BMP file or whose grid holds fewer cells than the current count, a missing
// mask, truncation anywhere. Never reads outside the span. `consumed` receives the length
// of the stream (header and bitmaps), so that a caller can read what follows it.
std::optional<ImageListData> ReadImageListStream(std::span<const std::uint8_t> stream,
                                                 std::size_t* consumed);

// The stream of an image list: 32 bits per pixel with alpha and a mask (ILC_COLOR32 |
// ILC_MASK whatever the depth flags say; other flag bits kept), current and maximum count
// the number of images, mask bits set where alpha < 128 so that mask-only drawing looks
// right too. Reading it back gives the same images. Nothing when an image is not cx by cy
// or the grid would exceed kMaxImageSide (1024 images of 16x16 at most) or 32767 images.
std::optional<std::vector<std::uint8_t>> WriteImageListStream(const ImageListData& list);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_IMAGE_IMAGE_LIST_STREAM_H_
