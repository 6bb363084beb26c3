// Any bytes as a packed DIB and as a BMP file: refused, or decoded within the size bounds
// without reading past the input; a decoded picture written again reads back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/image/bmp.h"

namespace {

using quillan::platform::Image;

void CheckRewrite(const Image& image) {
  if (image.width < 1 || image.height < 1 || image.width > quillan::platform::kMaxImageSide ||
      image.height > quillan::platform::kMaxImageSide ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    std::abort();
  }
  if (quillan::platform::DecodeDib(quillan::platform::EncodeDib(image, 32)) != image) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto image = quillan::platform::DecodeDib(bytes)) CheckRewrite(*image);
  std::size_t consumed = 0;
  if (const auto image = quillan::platform::DecodeBmpFile(bytes, &consumed)) {
    if (consumed > size) std::abort();
    CheckRewrite(*image);
  }
  return 0;
}
