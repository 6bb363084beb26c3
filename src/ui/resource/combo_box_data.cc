/*
 * Decodes and encodes combo-box component data with ByteReader and ByteWriter, in one field order
 * that both functions share. The reader reads the whole run and tests ok() once at the end, taking
 * the version-gated fields only when the stored version reaches them; the writer emits every field
 * and the newest version number.
 */
#include "ui/resource/combo_box_data.h"

#include <algorithm>

#include "ui/resource/byte_io.h"

namespace quillan::ui {

std::optional<ComboBoxData> ReadComboBoxData(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  const std::uint32_t version = r.U32();
  // The version is tested before any other field, so a newer layout is refused before its bytes
  // are interpreted.
  if (!r.ok() || version > ComboBoxData::kNewestVersion) return std::nullopt;
  ComboBoxData combo_box;
  combo_box.kind = r.U32();
  combo_box.max_length = r.I32();
  combo_box.selection_start = r.I32();
  combo_box.selection_length = r.I32();
  combo_box.property14 = r.U32();
  combo_box.property15 = r.I32();
  combo_box.text_colour = r.U32();
  combo_box.background_colour = r.U32();
  combo_box.current_selection = r.I32();
  combo_box.font = r.CountedBlock();
  const auto values = r.CountedBytes();
  // A failed CountedBytes gives an empty span, which passes this test; the final ok() test refuses
  // that data instead.
  if (values.size() % 4 != 0) return std::nullopt;
  ByteReader values_reader(values);
  // The count is bounded by the block already read, e.g. a 12-byte block gives three values, and
  // since the size is a multiple of 4 the sub-reader never runs short.
  combo_box.item_values.resize(values.size() / 4);
  for (std::uint32_t& value : combo_box.item_values) value = values_reader.U32();
  combo_box.content = r.CountedText();
  const std::uint16_t text_count = r.U16();
  // Each counted text takes at least its 4-byte length, so a count that cannot fit the bytes left,
  // e.g. 0xFFFF with 100 bytes left, fails the reader before reserve.
  if (r.CanHold(text_count, 4)) {
    combo_box.item_texts.reserve(text_count);
    // The loop stops at the first failed text rather than pushing empty strings for the rest; the
    // ok() test after it refuses the data.
    for (std::uint16_t i = 0; i < text_count && r.ok(); ++i) {
      combo_box.item_texts.push_back(r.CountedText());
    }
  }
  if (version >= 2) {
    combo_box.property22 = r.CountedText();
    combo_box.property23 = r.CountedText();
  }
  if (version >= 3) combo_box.property24 = r.U32();
  if (!r.ok()) return std::nullopt;
  return combo_box;
}

std::vector<std::uint8_t> WriteComboBoxData(const ComboBoxData& combo_box) {
  ByteWriter w;
  w.U32(ComboBoxData::kNewestVersion);
  w.U32(combo_box.kind);
  w.I32(combo_box.max_length);
  w.I32(combo_box.selection_start);
  w.I32(combo_box.selection_length);
  w.U32(combo_box.property14);
  w.I32(combo_box.property15);
  w.U32(combo_box.text_colour);
  w.U32(combo_box.background_colour);
  w.I32(combo_box.current_selection);
  w.CountedBytes(combo_box.font);
  // The value block is prefixed by its byte length, four bytes per value, which is what the
  // reader's multiple-of-4 test expects.
  w.U32(static_cast<std::uint32_t>(combo_box.item_values.size() * 4));
  for (const std::uint32_t value : combo_box.item_values) w.U32(value);
  w.CountedText(combo_box.content);
  // Texts past kMaxItemTexts are dropped, so the 16-bit count always equals the number of texts
  // written after it.
  const std::size_t text_count = std::min(combo_box.item_texts.size(), ComboBoxData::kMaxItemTexts);
  w.U16(static_cast<std::uint16_t>(text_count));
  for (std::size_t i = 0; i < text_count; ++i) w.CountedText(combo_box.item_texts[i]);
  w.CountedText(combo_box.property22);
  w.CountedText(combo_box.property23);
  w.U32(combo_box.property24);
  return w.Take();
}

}  // namespace quillan::ui
