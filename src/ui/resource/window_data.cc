/*
 * Decodes and encodes a window unit's component data. ReadWindowData reads the fields present in
 * every version, then those added by versions 2 to 6, then the blocks and texts. WriteWindowData
 * writes every field at version 6, so older data comes back upgraded with its missing fields at
 * their defaults.
 */
#include "ui/resource/window_data.h"

#include "ui/resource/byte_io.h"

namespace quillan::ui {

std::optional<WindowData> ReadWindowData(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  const std::uint32_t version = r.U32();
  if (!r.ok() || version > WindowData::kNewestVersion) return std::nullopt;
  WindowData window;
  window.border = r.U32();
  window.property14 = r.U32();
  window.background_colour = r.U32();
  window.minimise_button = r.U32();
  window.maximise_button = r.U32();
  window.control_box = r.U32();
  window.start_position = r.U32();
  window.close_allowed = r.U32();
  window.picture_mode = r.U32();
  window.enter_moves_focus = r.U32();
  window.escape_closes = r.U32();
  window.help_key = r.U32();
  window.help_context = r.I32();
  // Each later field is read only from the version that added it. For example, version 3 data
  // reads drag_anywhere and property28 but leaves always_on_top, property30 and property31 at
  // their defaults.
  if (version >= 2) window.own_taskbar_button = r.U32();
  if (version >= 3) {
    window.drag_anywhere = r.U32();
    window.property28 = r.U32();
  }
  if (version >= 4) window.always_on_top = r.U32();
  if (version >= 5) window.property30 = r.U32();
  // property31 sits before the blocks, so it must be read here for the blocks that follow to line
  // up.
  if (version >= 6) window.property31 = r.CountedText();
  window.background_picture = r.CountedBlock();
  window.icon = r.CountedBlock();
  window.data_block = r.CountedBlock();
  window.caption = r.CountedText();
  window.help_file = r.CountedText();
  if (!r.ok()) return std::nullopt;
  return window;
}

std::vector<std::uint8_t> WriteWindowData(const WindowData& window) {
  ByteWriter w;
  w.U32(WindowData::kNewestVersion);
  for (const std::uint32_t value :
       {window.border, window.property14, window.background_colour, window.minimise_button,
        window.maximise_button, window.control_box, window.start_position, window.close_allowed,
        window.picture_mode, window.enter_moves_focus, window.escape_closes, window.help_key}) {
    w.U32(value);
  }
  w.I32(window.help_context);
  // The fields of versions 2 to 5 are written unconditionally, matching the version 6 stamp.
  for (const std::uint32_t value : {window.own_taskbar_button, window.drag_anywhere,
                                    window.property28, window.always_on_top, window.property30}) {
    w.U32(value);
  }
  w.CountedText(window.property31);
  w.CountedBytes(window.background_picture);
  w.CountedBytes(window.icon);
  w.CountedBytes(window.data_block);
  w.CountedText(window.caption);
  w.CountedText(window.help_file);
  return w.Take();
}

}  // namespace quillan::ui
