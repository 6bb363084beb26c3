/*
 * Decodes and encodes a toolbar's component data: the settings words, four counted blocks and a
 * counted button block. ReadToolbarButtons and WriteToolbarButtons convert the buttons inside that
 * block. Versions 0 and 1 carry the same fields, and writing always stamps version 1.
 */
#include "ui/resource/toolbar_data.h"

#include "ui/resource/byte_io.h"

namespace quillan::ui {

namespace {

// Image, state, style and the two terminators.
constexpr std::size_t kSmallestButton = 4 + 1 + 1 + 2;

}  // namespace

std::optional<ToolbarData> ReadToolbarData(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  const std::uint32_t version = r.U32();
  if (!r.ok() || version > ToolbarData::kNewestVersion) return std::nullopt;
  ToolbarData toolbar;
  toolbar.background_colour = r.U32();
  toolbar.alignment = r.U32();
  toolbar.flat = r.U32();
  toolbar.divider = r.U32();
  toolbar.list_style = r.U32();
  toolbar.wrappable = r.U32();
  toolbar.indent = r.I32();
  toolbar.font = r.CountedBlock();
  toolbar.image_list = r.CountedBlock();
  toolbar.hot_image_list = r.CountedBlock();
  toolbar.disabled_image_list = r.CountedBlock();
  const auto button_block = r.CountedBytes();
  // The reader's state is checked before the button block is parsed, so a short outer record is
  // refused without decoding a partial block.
  if (!r.ok()) return std::nullopt;
  auto buttons = ReadToolbarButtons(button_block);
  if (!buttons) return std::nullopt;
  toolbar.buttons = std::move(*buttons);
  return toolbar;
}

std::vector<std::uint8_t> WriteToolbarData(const ToolbarData& toolbar) {
  ByteWriter w;
  w.U32(ToolbarData::kNewestVersion);
  w.U32(toolbar.background_colour);
  w.U32(toolbar.alignment);
  w.U32(toolbar.flat);
  w.U32(toolbar.divider);
  w.U32(toolbar.list_style);
  w.U32(toolbar.wrappable);
  w.I32(toolbar.indent);
  w.CountedBytes(toolbar.font);
  w.CountedBytes(toolbar.image_list);
  w.CountedBytes(toolbar.hot_image_list);
  w.CountedBytes(toolbar.disabled_image_list);
  w.CountedBytes(WriteToolbarButtons(toolbar.buttons));
  return w.Take();
}

std::optional<std::vector<ToolbarButton>> ReadToolbarButtons(std::span<const std::uint8_t> block) {
  std::vector<ToolbarButton> buttons;
  // An empty block gives an empty list. WriteToolbarButtons writes an empty list as a 4-byte zero
  // count, so such a block does not come back byte for byte.
  if (block.empty()) return buttons;
  ByteReader r(block);
  const std::uint32_t count = r.U32();
  // The stored count is tested with CanHold against kSmallestButton (8 bytes per button) before
  // the vector is sized from it.
  if (!r.CanHold(count, kSmallestButton)) return std::nullopt;
  buttons.resize(count);
  for (ToolbarButton& button : buttons) {
    button.image = r.I32();
    button.state = r.U8();
    button.style = r.U8();
    button.text = r.ZeroTerminatedText();
    button.tip = r.ZeroTerminatedText();
  }
  // A button cut short leaves the reader failed, and the whole list is refused.
  if (!r.ok()) return std::nullopt;
  return buttons;
}

std::vector<std::uint8_t> WriteToolbarButtons(const std::vector<ToolbarButton>& buttons) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(buttons.size()));
  for (const ToolbarButton& button : buttons) {
    w.I32(button.image);
    w.U8(button.state);
    w.U8(button.style);
    w.ZeroTerminatedText(button.text);
    w.ZeroTerminatedText(button.tip);
  }
  return w.Take();
}

}  // namespace quillan::ui
