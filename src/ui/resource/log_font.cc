/*
 * Converts a component's 60-byte font block to the window layer's LogFont and back. Fields go in
 * stored order: five 32-bit values, eight single bytes, then the face-name bytes.
 */
#include "ui/resource/log_font.h"

#include <algorithm>

#include "ui/resource/byte_io.h"

namespace quillan::ui {

std::optional<LogFont> ReadLogFont(std::span<const std::uint8_t> block) {
  // The length test is the only check, and the reader's state is never consulted. Any other size,
  // including the empty block that means the default font, gives nothing.
  if (block.size() != kLogFontSize) return std::nullopt;
  ByteReader reader(block);
  LogFont font;
  font.height = reader.I32();
  font.width = reader.I32();
  font.escapement = reader.I32();
  font.orientation = reader.I32();
  font.weight = reader.I32();
  font.italic = reader.U8();
  font.underline = reader.U8();
  font.strike_out = reader.U8();
  font.char_set = reader.U8();
  font.out_precision = reader.U8();
  font.clip_precision = reader.U8();
  font.quality = reader.U8();
  font.pitch_and_family = reader.U8();
  const auto face = reader.Bytes(font.face_name.size());
  std::copy(face.begin(), face.end(), font.face_name.begin());
  return font;
}

std::vector<std::uint8_t> WriteLogFont(const LogFont& font) {
  ByteWriter writer;
  writer.I32(font.height);
  writer.I32(font.width);
  writer.I32(font.escapement);
  writer.I32(font.orientation);
  writer.I32(font.weight);
  for (const std::uint8_t byte :
       {font.italic, font.underline, font.strike_out, font.char_set, font.out_precision,
        font.clip_precision, font.quality, font.pitch_and_family}) {
    writer.U8(byte);
  }
  // The whole face-name array is written, bytes after its first zero included.
  writer.Bytes(AsBytes(std::string_view(font.face_name.data(), font.face_name.size())));
  return writer.Take();
}

}  // namespace quillan::ui
