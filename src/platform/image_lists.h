// Image lists of the window layer: rows of equally sized pictures held by handle, read from
// the common-controls stream format (ImageList_Read) and shown by back ends on toolbars.
#ifndef QUILLAN_PLATFORM_IMAGE_LISTS_H_
#define QUILLAN_PLATFORM_IMAGE_LISTS_H_

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/image.h"
#include "platform/types.h"

namespace quillan::platform {

enum class HImageList : std::uint32_t {};
inline constexpr HImageList kNullImageList{};

// Reads the image list at the start of `stream`; kNullImageList for a damaged stream.
// `consumed` (optional) receives the stream's length.
HImageList ImageListRead(std::span<const std::uint8_t> stream, std::size_t* consumed);
int ImageListGetImageCount(HImageList list);
// The size of every picture of the list; {0, 0} for an unknown handle.
Size ImageListGetIconSize(HImageList list);
// Picture `index`; false for an unknown handle or an index out of range.
bool ImageListGetImage(HImageList list, int index, Image* image);
bool ImageListDestroy(HImageList list);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_IMAGE_LISTS_H_
