/*
 * Decodes and encodes a label's component data. ReadLabelData reads the fields in stored order,
 * including two texts that only version 2 carries, and checks the reader's state once at the end.
 * WriteLabelData always writes version 2 in the same order, so data of any accepted version comes
 * back as version 2.
 */
#include "ui/resource/label_data.h"

#include "ui/resource/byte_io.h"

namespace quillan::ui {

std::optional<LabelData> ReadLabelData(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  const std::uint32_t version = r.U32();
  // A version above 2 is refused before any field is read. Versions 0 and 1 read exactly the same
  // fields.
  if (!r.ok() || version > LabelData::kNewestVersion) return std::nullopt;
  LabelData label;
  label.property9 = r.U32();
  label.property10 = r.U32();
  label.border_style = r.I32();
  label.property12 = r.U32();
  label.property13 = r.U32();
  label.property14 = r.U32();
  label.text_colour = r.U32();
  label.background_colour = r.U32();
  label.property19 = r.U32();
  label.property20 = r.U32();
  label.property21 = r.U32();
  label.property22 = r.U32();
  label.property23 = r.U32();
  label.property24 = r.U32();
  label.property25 = r.U32();
  label.property26 = r.U32();
  label.font = r.CountedBlock();
  label.picture = r.CountedBlock();
  label.caption = r.CountedText();
  // For version 0 or 1 data, property27 and property28 keep their empty defaults, and a later
  // write then adds them as empty texts.
  if (version >= 2) {
    label.property27 = r.CountedText();
    label.property28 = r.CountedText();
  }
  if (!r.ok()) return std::nullopt;
  return label;
}

std::vector<std::uint8_t> WriteLabelData(const LabelData& label) {
  ByteWriter w;
  w.U32(LabelData::kNewestVersion);
  w.U32(label.property9);
  w.U32(label.property10);
  w.I32(label.border_style);
  for (const std::uint32_t value :
       {label.property12, label.property13, label.property14, label.text_colour,
        label.background_colour, label.property19, label.property20, label.property21,
        label.property22, label.property23, label.property24, label.property25, label.property26}) {
    w.U32(value);
  }
  w.CountedBytes(label.font);
  w.CountedBytes(label.picture);
  w.CountedText(label.caption);
  w.CountedText(label.property27);
  w.CountedText(label.property28);
  return w.Take();
}

}  // namespace quillan::ui
