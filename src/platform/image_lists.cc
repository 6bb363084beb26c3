/*
 * Keeps decoded image lists in a process-wide table, keyed by handle numbers under one mutex. Each
 * entry holds a shared_ptr to const data. Lookups copy that pointer under the lock and read after
 * releasing it. A concurrent ImageListDestroy therefore only drops the table's reference.
 */
#include "platform/image_lists.h"

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/image/image_list_stream.h"

namespace quillan::platform {
namespace {

struct ImageListTable {
  std::mutex mutex;
  std::unordered_map<std::uint32_t, std::shared_ptr<const ImageListData>> lists;
  // Handles start at 1, so kNullImageList, the enum's zero value, never names a list.
  std::uint32_t next = 1;
};

ImageListTable& Lists() {
  // Allocated once and never deleted, so it stays usable during static destruction.
  static ImageListTable* const table = new ImageListTable;
  return *table;
}

std::shared_ptr<const ImageListData> Find(HImageList list) {
  ImageListTable& table = Lists();
  std::lock_guard lock(table.mutex);
  auto it = table.lists.find(static_cast<std::uint32_t>(list));
  return it == table.lists.end() ? nullptr : it->second;
}

}  // namespace

HImageList ImageListRead(std::span<const std::uint8_t> stream, std::size_t* consumed) {
  std::size_t length = 0;
  std::optional<ImageListData> data = ReadImageListStream(stream, &length);
  if (!data) return kNullImageList;
  // consumed is written only when the stream reads successfully.
  if (consumed != nullptr) *consumed = length;
  ImageListTable& table = Lists();
  std::lock_guard lock(table.mutex);
  std::uint32_t handle = table.next++;
  table.lists.emplace(handle, std::make_shared<const ImageListData>(std::move(*data)));
  return static_cast<HImageList>(handle);
}

int ImageListGetImageCount(HImageList list) {
  std::shared_ptr<const ImageListData> data = Find(list);
  return data == nullptr ? 0 : static_cast<int>(data->images.size());
}

Size ImageListGetIconSize(HImageList list) {
  std::shared_ptr<const ImageListData> data = Find(list);
  return data == nullptr ? Size{} : Size{data->cx, data->cy};
}

bool ImageListGetImage(HImageList list, int index, Image* image) {
  std::shared_ptr<const ImageListData> data = Find(list);
  if (data == nullptr || index < 0 || index >= static_cast<int>(data->images.size())) {
    return false;
  }
  *image = data->images[static_cast<std::size_t>(index)];
  return true;
}

bool ImageListDestroy(HImageList list) {
  ImageListTable& table = Lists();
  std::lock_guard lock(table.mutex);
  return table.lists.erase(static_cast<std::uint32_t>(list)) == 1;
}

}  // namespace quillan::platform
