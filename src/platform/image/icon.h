// The icon-file (.ico) format: a directory of entries, each image a DIB whose header counts
// twice the image's height because the colour (XOR) rows are followed by a 1-bit AND mask.
// The window icon is stored in this form and shown by the window layer's back ends.
#ifndef QUILLAN_PLATFORM_IMAGE_ICON_H_
#define QUILLAN_PLATFORM_IMAGE_ICON_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/image.h"

namespace quillan::platform {

// The picture of the entry that suits a display of preferred_size pixels best, at its own
// size (the caller scales): an entry of exactly that size first, with the most colours when
// several are; otherwise the nearest size, the larger on a tie (shrinking looks better than
// growing), then the most colours. An entry that does not decode is passed over for the next
// best. Entries stored as PNG (as large icons since Windows Vista are) are skipped: this
// layer has no PNG decoder. A 32-bit image takes its transparency from its alpha bytes
// unless they are all 0; every other image takes it from the AND mask (bit 1: transparent).
// Nothing when no entry decodes.
std::optional<Image> ReadIcon(std::span<const std::uint8_t> file, int preferred_size);

// A single-image icon of 8 bits per pixel: a fixed palette of the 6x6x6 colour cube and 40
// grays, each pixel its nearest palette colour, the AND mask set where alpha < 128. A
// 32-by-32 picture gives 6 + 16 + 40 + 1024 + 1024 + 128 = 2238 bytes (directory, entry,
// header, palette, colour rows, mask rows). Nothing for a picture larger than 256 on a side,
// which the directory entry cannot describe.
std::optional<std::vector<std::uint8_t>> WriteIcon8(const Image& image);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_IMAGE_ICON_H_
