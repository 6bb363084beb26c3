// Any bytes as an image-list stream, and behind the toolbar's "MITL" block prefix when they
// carry it: refused, or read without reading past the input; what was read, written again,
// reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/image/image_list_stream.h"

namespace {

void ReadAndRewrite(std::span<const std::uint8_t> bytes) {
  std::size_t consumed = 0;
  const auto list = quillan::platform::ReadImageListStream(bytes, &consumed);
  if (!list) return;
  if (consumed > bytes.size()) std::abort();
  for (const auto& image : list->images) {
    if (image.width != list->cx || image.height != list->cy ||
        image.pixels.size() != static_cast<std::size_t>(list->cx) * list->cy) {
      std::abort();
    }
  }
  // A stream read as a one-row strip may not fit the writer's four-wide grid: nothing then.
  const auto stream = quillan::platform::WriteImageListStream(*list);
  if (!stream) return;
  const auto back = quillan::platform::ReadImageListStream(*stream, &consumed);
  if (!back || consumed != stream->size() || back->images != list->images ||
      back->cx != list->cx || back->cy != list->cy || back->grow != list->grow ||
      back->background_color != list->background_color || back->overlays != list->overlays) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  ReadAndRewrite(bytes);
  if (size >= 8 && std::memcmp(data, "MITL", 4) == 0) ReadAndRewrite(bytes.subspan(8));
  return 0;
}
