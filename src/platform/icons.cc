/*
 * Keeps icon pictures in one process-wide table keyed by a counter and hands out the key as an
 * HIcon. Every function holds the table's mutex for its whole lookup or change.
 */
#include "platform/icons.h"

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/image/icon.h"

namespace quillan::platform {
namespace {

struct IconTable {
  std::mutex mutex;
  std::unordered_map<std::uint32_t, std::shared_ptr<const Image>> icons;
  // Starts at 1, so no issued handle equals kNullIcon, which is zero.
  std::uint32_t next = 1;
};

IconTable& Icons() {
  // Never destroyed, so the table still exists for calls made during exit.
  static IconTable* const table = new IconTable;
  return *table;
}

}  // namespace

HIcon CreateIconFromImage(Image image) {
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  std::uint32_t handle = table.next++;
  table.icons.emplace(handle, std::make_shared<const Image>(std::move(image)));
  return static_cast<HIcon>(handle);
}

HIcon CreateIconFromIcoData(std::span<const std::uint8_t> data, int preferred_size) {
  std::optional<Image> image = ReadIcon(data, preferred_size);
  return image ? CreateIconFromImage(std::move(*image)) : kNullIcon;
}

bool GetIconImage(HIcon icon, Image* image) {
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  auto it = table.icons.find(static_cast<std::uint32_t>(icon));
  if (it == table.icons.end()) return false;
  *image = *it->second;
  return true;
}

bool DestroyIcon(HIcon icon) {
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  return table.icons.erase(static_cast<std::uint32_t>(icon)) == 1;
}

}  // namespace quillan::platform
