/*
 * Maps a pointer-shape number to a platform cursor id through a fixed table of 15 entries, where 0
 * stands for the default. It also turns a mouse-pointer block into a loaded cursor by reading the
 * block's first word as a little-endian shape number.
 */
#include "ui/mouse_pointer.h"

#include <array>

#include "platform/window_class.h"

namespace quillan::ui {

int CursorIdOfPointerShape(std::int32_t shape) {
  static constexpr std::array<int, 15> kIds = {
      0,
      platform::kIdcArrow,
      platform::kIdcCross,
      platform::kIdcIBeam,
      platform::kIdcWait,
      platform::kIdcHelp,
      platform::kIdcAppStarting,
      platform::kIdcNo,
      platform::kIdcSizeAll,
      platform::kIdcSizeNesw,
      platform::kIdcSizeNs,
      platform::kIdcSizeNwse,
      platform::kIdcSizeWe,
      platform::kIdcUpArrow,
      platform::kIdcHand,
  };
  // Numbers outside 0 to 14, such as -1 or 15, give 0, which means the default pointer.
  if (shape < 0 || shape >= static_cast<std::int32_t>(kIds.size())) return 0;
  return kIds[static_cast<std::size_t>(shape)];
}

platform::HCursor CursorFromMousePointer(std::span<const std::uint8_t> block) {
  if (block.size() < 4) return platform::kNullCursor;
  // For example, bytes 02 00 00 00 give shape 2, the cross cursor. The top byte is widened before
  // the shift so that it cannot overflow int.
  std::uint32_t word =
      block[0] | (block[1] << 8) | (block[2] << 16) | (static_cast<std::uint32_t>(block[3]) << 24);
  int id = CursorIdOfPointerShape(static_cast<std::int32_t>(word));
  // Id 0 loads nothing and leaves the class cursor in effect.
  return id == 0 ? platform::kNullCursor : platform::LoadCursor(id);
}

}  // namespace quillan::ui
