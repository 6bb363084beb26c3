/*
 * Serializes edit box properties as a version word followed by the fields in one fixed order,
 * which ReadEditBoxData and WriteEditBoxData keep identical. Reading accepts older versions and
 * reads the two trailing texts only from version 2 on. Writing always emits the newest version
 * with every field.
 */
#include "ui/resource/edit_box_data.h"

#include "ui/resource/byte_io.h"

namespace quillan::ui {

std::optional<EditBoxData> ReadEditBoxData(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  const std::uint32_t version = r.U32();
  // A version above the newest is refused before any field is read.
  if (!r.ok() || version > EditBoxData::kNewestVersion) return std::nullopt;
  EditBoxData edit_box;
  edit_box.border = r.U32();
  edit_box.text_colour = r.U32();
  edit_box.background_colour = r.U32();
  edit_box.hide_selection = r.U32();
  edit_box.max_length = r.I32();
  edit_box.multi_line = r.U32();
  edit_box.scroll_bars = r.U32();
  edit_box.alignment = r.U32();
  edit_box.input_mode = r.U32();
  edit_box.password_char = r.U16();
  edit_box.letter_case = r.U32();
  edit_box.spin_button = r.U32();
  edit_box.spin_min = r.I32();
  edit_box.spin_max = r.I32();
  edit_box.selection_start = r.I32();
  edit_box.selection_length = r.I32();
  edit_box.font = r.CountedBlock();
  edit_box.content = r.CountedText();
  // Data older than version 2 leaves property27 and property28 as default-constructed empty texts.
  if (version >= 2) {
    edit_box.property27 = r.CountedText();
    edit_box.property28 = r.CountedText();
  }
  if (!r.ok()) return std::nullopt;
  return edit_box;
}

std::vector<std::uint8_t> WriteEditBoxData(const EditBoxData& edit_box) {
  ByteWriter w;
  // Always writes the newest version, so data read at an older version is written back at version
  // 2.
  w.U32(EditBoxData::kNewestVersion);
  w.U32(edit_box.border);
  w.U32(edit_box.text_colour);
  w.U32(edit_box.background_colour);
  w.U32(edit_box.hide_selection);
  w.I32(edit_box.max_length);
  w.U32(edit_box.multi_line);
  w.U32(edit_box.scroll_bars);
  w.U32(edit_box.alignment);
  w.U32(edit_box.input_mode);
  w.U16(edit_box.password_char);
  w.U32(edit_box.letter_case);
  w.U32(edit_box.spin_button);
  w.I32(edit_box.spin_min);
  w.I32(edit_box.spin_max);
  w.I32(edit_box.selection_start);
  w.I32(edit_box.selection_length);
  w.CountedBytes(edit_box.font);
  w.CountedText(edit_box.content);
  w.CountedText(edit_box.property27);
  w.CountedText(edit_box.property28);
  return w.Take();
}

}  // namespace quillan::ui
