/*
 * Reads and writes the binary form resource: a window id table of all ids followed by all table
 * slots, then one record per window holding two designer words, two counted texts, a unit count
 * and a counted unit buffer. FormReader walks the bytes in one pass and stops at the first
 * problem, recording a byte offset from the start of the input and a message in FormReadError.
 * Unit blocks are decoded by the free reader functions through UnitDataReader, which names the
 * first field that ran short. WriteFormResource lays out the same structure in the same order, and
 * FindWindow and FindUnit search the decoded result by id.
 */
#include "ui/resource/form_resource.h"

#include <cstdio>
#include <set>
#include <utility>

#include "ui/resource/byte_io.h"

namespace quillan::ui {

namespace {

// Formats as "0x" plus eight uppercase hex digits, e.g. 255 gives "0x000000FF"; the 16-byte buffer
// holds those ten characters and the terminator.
std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// Reads the fields of one unit's data, remembering the first field that did not fit.
class UnitDataReader {
 public:
  explicit UnitDataReader(std::span<const std::uint8_t> data) : reader_(data) {}

  ByteReader& reader() { return reader_; }
  // Called after each field: names the field if it was the first to run short.
  void After(const char* field) {
    // Only the first failure is kept, so later fields that also come up short do not replace the
    // name; the names are string literals, so the stored pointer stays valid.
    if (!reader_.ok() && failed_field_ == nullptr) failed_field_ = field;
  }
  const char* failed_field() const { return failed_field_; }

 private:
  ByteReader reader_;
  const char* failed_field_ = nullptr;
};

// Both unit layouts start with this head (type tag, origin unit, four reserved words, two
// zero-terminated texts), and WriteUnitHead writes it back in the same order.
void ReadUnitHead(UnitDataReader& in, std::uint32_t& type_tag, std::uint32_t& origin_unit,
                  std::array<std::uint32_t, 4>& reserved, std::string& name,
                  std::string& second_text) {
  ByteReader& r = in.reader();
  type_tag = r.U32();
  in.After("type tag");
  origin_unit = r.U32();
  in.After("origin unit");
  for (std::uint32_t& word : reserved) word = r.U32();
  in.After("reserved words");
  name = r.ZeroTerminatedText();
  in.After("name (no terminating zero)");
  second_text = r.ZeroTerminatedText();
  in.After("second text (no terminating zero)");
}

// Reads the fixed component fields in order and then gives every byte left in the block to
// component_data, so a component block never has trailing bytes of its own.
ComponentUnit ReadComponentUnit(UnitDataReader& in) {
  ByteReader& r = in.reader();
  ComponentUnit unit;
  ReadUnitHead(in, unit.type_tag, unit.origin_unit, unit.reserved, unit.name, unit.second_text);
  unit.object_slot = r.U32();
  in.After("object slot");
  unit.left = r.I32();
  unit.top = r.I32();
  unit.width = r.I32();
  unit.height = r.I32();
  in.After("position and size");
  unit.cursor_slot = r.U32();
  in.After("cursor slot");
  unit.container = r.U32();
  in.After("container");
  const std::uint32_t page_count = r.U32();
  // The count is checked against the remaining bytes (4 per page id) before resizing, so a corrupt
  // count cannot allocate more entries than the data could fill.
  if (r.CanHold(page_count, 4)) {
    unit.page_list.resize(page_count);
    for (std::uint32_t& id : unit.page_list) id = r.U32();
  }
  in.After("page list");
  const auto pointer = r.CountedBytes();
  unit.mouse_pointer.assign(pointer.begin(), pointer.end());
  in.After("mouse-pointer data");
  unit.tag = r.ZeroTerminatedText();
  in.After("tag text (no terminating zero)");
  unit.reserved_word = r.U32();
  in.After("reserved word");
  unit.flags = r.U32();
  in.After("flags");
  unit.ordinal = r.U32();
  in.After("ordinal");
  const std::uint32_t event_count = r.U32();
  // Each event binding takes 8 bytes: the event word followed by the handler word.
  if (r.CanHold(event_count, 8)) {
    unit.events.resize(event_count);
    for (EventBinding& binding : unit.events) {
      binding.event = r.U32();
      binding.handler = r.U32();
    }
  }
  in.After("event table");
  // reserved_bytes has a fixed size, so exactly that many bytes are read and copied in.
  const auto reserved = r.Bytes(unit.reserved_bytes.size());
  std::copy(reserved.begin(), reserved.end(), unit.reserved_bytes.begin());
  in.After("reserved bytes");
  // Component data carries no length; its size is whatever the block holds after the reserved
  // bytes.
  const auto data = r.Rest();
  unit.component_data.assign(data.begin(), data.end());
  return unit;
}

// Menu items have only fixed fields after the head; any bytes left over are refused by
// ReadUnitData.
MenuItemUnit ReadMenuItemUnit(UnitDataReader& in) {
  ByteReader& r = in.reader();
  MenuItemUnit item;
  ReadUnitHead(in, item.type_tag, item.origin_unit, item.reserved, item.name, item.second_text);
  for (std::uint32_t& word : item.item_words) word = r.U32();
  in.After("item words");
  item.flags = r.U32();
  in.After("flags");
  item.caption = r.ZeroTerminatedText();
  in.After("caption (no terminating zero)");
  item.handler = r.U32();
  in.After("handler");
  return item;
}

class FormReader {
 public:
  FormReader(std::span<const std::uint8_t> bytes, FormReadError* error)
      : reader_(bytes), error_(error) {}

  // The table length counts bytes of both columns, 8 per window: a length of 16 gives two windows,
  // ids at offsets 4 and 8, slots at 12 and 16.
  std::optional<FormResource> Read() {
    FormResource resource;
    const std::uint32_t table_length = reader_.U32();
    if (!reader_.ok()) return Refuse(0, "shorter than the window id table length");
    if (table_length % 8 != 0) {
      return Refuse(
          0, "window id table length " + std::to_string(table_length) + " is not a multiple of 8");
    }
    const auto table = reader_.Bytes(table_length);
    if (!reader_.ok()) {
      return Refuse(
          4, "window id table of " + std::to_string(table_length) + " bytes runs past the end");
    }
    ByteReader table_reader(table);
    const std::size_t window_count = table_length / 8;
    resource.windows.resize(window_count);
    // Two loops because the table stores every id before any slot.
    for (WindowRecord& window : resource.windows) window.id = table_reader.U32();
    for (WindowRecord& window : resource.windows) window.table_slot = table_reader.U32();

    std::set<std::uint32_t> window_ids;
    for (std::size_t i = 0; i < window_count; ++i) {
      WindowRecord& window = resource.windows[i];
      if (!window_ids.insert(window.id).second) {
        // Offset 4 + 4*i is the position of the repeated id inside the table, after the 4-byte
        // length word.
        return Refuse(4 + 4 * i, "duplicate window id " + Hex32(window.id));
      }
      if (!ReadWindowRecord(window)) return std::nullopt;
    }
    // Trailing bytes are refused, so a resource that reads successfully is exactly as long as its
    // rewrite.
    if (!reader_.AtEnd()) {
      return Refuse(reader_.position(),
                    std::to_string(reader_.remaining()) + " bytes after the last window record");
    }
    return resource;
  }

 private:
  // Returns nullopt_t so callers can write `return Refuse(...)` from a function returning an
  // optional; the error is filled only when the caller passed one.
  std::nullopt_t Refuse(std::size_t offset, std::string message) {
    if (error_ != nullptr) *error_ = {offset, std::move(message)};
    return std::nullopt;
  }

  bool ReadWindowRecord(WindowRecord& window) {
    const std::string where = "window " + Hex32(window.id) + ": ";
    // field_offset is moved to the start of each field before reading it, so a short read is
    // reported where that field began; both designer words share one offset.
    std::size_t field_offset = reader_.position();
    const auto short_at = [&](const char* field) {
      Refuse(field_offset, where + field + " runs past the end");
      return false;
    };
    window.designer_word_1 = reader_.U32();
    window.designer_word_2 = reader_.U32();
    if (!reader_.ok()) return short_at("designer words");
    field_offset = reader_.position();
    window.text_1 = reader_.CountedText();
    if (!reader_.ok()) return short_at("text 1");
    field_offset = reader_.position();
    window.text_2 = reader_.CountedText();
    if (!reader_.ok()) return short_at("text 2");
    field_offset = reader_.position();
    const std::uint32_t unit_count = reader_.U32();
    if (!reader_.ok()) return short_at("unit count");
    field_offset = reader_.position();
    const auto buffer = reader_.CountedBytes();
    if (!reader_.ok()) return short_at("unit buffer");
    // The buffer's data begins 4 bytes after field_offset, past the byte count that CountedBytes
    // read.
    return ReadUnits(window, unit_count, buffer, field_offset + 4, where);
  }

  bool ReadUnits(WindowRecord& window, std::uint32_t unit_count,
                 std::span<const std::uint8_t> buffer, std::size_t buffer_offset,
                 const std::string& where) {
    if (unit_count == 0) {
      // Stepping back 8 bytes (the unit count word and the buffer length word) points the error at
      // the unit count.
      Refuse(buffer_offset - 8, where + "no units");
      return false;
    }
    ByteReader head(buffer);
    // The head needs 8 bytes per unit: one id column and one offset column.
    if (!head.CanHold(unit_count, 8)) {
      Refuse(buffer_offset, where + std::to_string(unit_count) +
                                " unit ids and offsets do not fit into the unit buffer of " +
                                std::to_string(buffer.size()) + " bytes");
      return false;
    }
    window.units.resize(unit_count);
    for (Unit& unit : window.units) unit.id = head.U32();
    std::vector<std::uint32_t> offsets(unit_count);
    for (std::uint32_t& offset : offsets) offset = head.U32();

    // Block offsets are relative to the region after the two columns; blocks_offset turns them
    // into input offsets for messages.
    const std::size_t blocks_offset = buffer_offset + head.position();
    const auto block_region = head.Rest();
    ByteReader blocks(block_region);
    std::set<std::uint32_t> unit_ids;
    for (std::size_t k = 0; k < unit_count; ++k) {
      Unit& unit = window.units[k];
      const std::string unit_where = where + "unit " + Hex32(unit.id) + ": ";
      // Position of this unit's offset word, e.g. with three units the second offset word (k = 1)
      // is at buffer_offset + 16.
      const std::size_t offset_entry = buffer_offset + 4 * (unit_count + k);
      if (!unit_ids.insert(unit.id).second) {
        Refuse(buffer_offset + 4 * k, where + "duplicate unit id " + Hex32(unit.id));
        return false;
      }
      if (offsets[k] >= block_region.size()) {
        Refuse(offset_entry, unit_where + "block offset " + std::to_string(offsets[k]) +
                                 " points outside the unit buffer");
        return false;
      }
      // Blocks must be contiguous and in unit order: the first offset must be 0 and each later one
      // must equal the end of the previous block, which is the layout WriteUnitBuffer produces.
      if (offsets[k] != blocks.position()) {
        Refuse(offset_entry, unit_where + "block offset " + std::to_string(offsets[k]) +
                                 " does not follow the previous block (expected " +
                                 std::to_string(blocks.position()) + ")");
        return false;
      }
      const std::size_t block_offset = blocks_offset + blocks.position();
      // Each block starts with a 4-byte size followed by that many data bytes.
      const std::uint32_t size = blocks.U32();
      const auto data = blocks.Bytes(size);
      if (!blocks.ok()) {
        Refuse(block_offset,
               unit_where + "block of " + std::to_string(size) + " bytes overruns the unit buffer");
        return false;
      }
      // Checked after the block is read, so an overrunning first block is reported as an overrun
      // rather than as a class error.
      if (k == 0 && !HasClass(unit.id, IdClass::kWindowUnit)) {
        Refuse(buffer_offset,
               where + "first unit " + Hex32(unit.id) + " is not a window unit (class 0)");
        return false;
      }
      // block_offset + 4 skips the size word so errors inside the data point at the right byte.
      if (!ReadUnitData(unit, data, block_offset + 4, unit_where)) return false;
    }
    if (!blocks.AtEnd()) {
      Refuse(blocks_offset + blocks.position(),
             where + std::to_string(blocks.remaining()) +
                 " bytes after the last unit block in the unit buffer");
      return false;
    }
    return true;
  }

  bool ReadUnitData(Unit& unit, std::span<const std::uint8_t> data, std::size_t data_offset,
                    const std::string& where) {
    UnitDataReader in(data);
    // The id's class picks the layout: menu-item class ids hold a MenuItemUnit, all others a
    // ComponentUnit.
    const bool menu_item = HasClass(unit.id, IdClass::kMenuItem);
    if (menu_item) {
      unit.data = ReadMenuItemUnit(in);
    } else {
      unit.data = ReadComponentUnit(in);
    }
    if (in.failed_field() != nullptr) {
      // The offset is where the reader stopped inside the data, and the message names the first
      // field that ran short.
      Refuse(data_offset + in.reader().position(),
             where + "unit data of " + std::to_string(data.size()) + " bytes ends inside its " +
                 in.failed_field());
      return false;
    }
    // Only menu items can leave bytes unread, since component units take the rest as
    // component_data.
    if (menu_item && !in.reader().AtEnd()) {
      Refuse(data_offset + in.reader().position(), where + std::to_string(in.reader().remaining()) +
                                                       " bytes after the menu item's handler word");
      return false;
    }
    return true;
  }

  ByteReader reader_;
  FormReadError* error_;
};

void WriteUnitHead(ByteWriter& out, std::uint32_t type_tag, std::uint32_t origin_unit,
                   const std::array<std::uint32_t, 4>& reserved, const std::string& name,
                   const std::string& second_text) {
  out.U32(type_tag);
  out.U32(origin_unit);
  for (const std::uint32_t word : reserved) out.U32(word);
  out.ZeroTerminatedText(name);
  out.ZeroTerminatedText(second_text);
}

// Writes fields in the order ReadComponentUnit reads them, with component_data last and
// unprefixed, matching the reader's use of Rest.
void WriteUnitData(ByteWriter& out, const ComponentUnit& unit) {
  WriteUnitHead(out, unit.type_tag, unit.origin_unit, unit.reserved, unit.name, unit.second_text);
  out.U32(unit.object_slot);
  out.I32(unit.left);
  out.I32(unit.top);
  out.I32(unit.width);
  out.I32(unit.height);
  out.U32(unit.cursor_slot);
  out.U32(unit.container);
  out.U32(static_cast<std::uint32_t>(unit.page_list.size()));
  for (const std::uint32_t id : unit.page_list) out.U32(id);
  out.CountedBytes(unit.mouse_pointer);
  out.ZeroTerminatedText(unit.tag);
  out.U32(unit.reserved_word);
  out.U32(unit.flags);
  out.U32(unit.ordinal);
  out.U32(static_cast<std::uint32_t>(unit.events.size()));
  for (const EventBinding& binding : unit.events) {
    out.U32(binding.event);
    out.U32(binding.handler);
  }
  out.Bytes(unit.reserved_bytes);
  out.Bytes(unit.component_data);
}

void WriteUnitData(ByteWriter& out, const MenuItemUnit& item) {
  WriteUnitHead(out, item.type_tag, item.origin_unit, item.reserved, item.name, item.second_text);
  for (const std::uint32_t word : item.item_words) out.U32(word);
  out.U32(item.flags);
  out.ZeroTerminatedText(item.caption);
  out.U32(item.handler);
}

// Blocks are built first in their own writer so their offsets, relative to the block region as
// ReadUnits expects, are known before the head is written. Each size word is written as 0 and
// patched once the data is written: a block starting at 0 whose data ends at 104 gets size 104 - 0
// - 4 = 100.
std::vector<std::uint8_t> WriteUnitBuffer(const std::vector<Unit>& units) {
  ByteWriter blocks;
  std::vector<std::uint32_t> offsets;
  offsets.reserve(units.size());
  for (const Unit& unit : units) {
    offsets.push_back(static_cast<std::uint32_t>(blocks.size()));
    const std::size_t size_position = blocks.size();
    blocks.U32(0);
    std::visit([&](const auto& data) { WriteUnitData(blocks, data); }, unit.data);
    blocks.PatchU32(size_position, static_cast<std::uint32_t>(blocks.size() - size_position - 4));
  }
  ByteWriter buffer;
  for (const Unit& unit : units) buffer.U32(unit.id);
  for (const std::uint32_t offset : offsets) buffer.U32(offset);
  buffer.Bytes(blocks.Take());
  return buffer.Take();
}

}  // namespace

std::optional<FormResource> ReadFormResource(std::span<const std::uint8_t> bytes,
                                             FormReadError* error) {
  return FormReader(bytes, error).Read();
}

std::vector<std::uint8_t> WriteFormResource(const FormResource& resource) {
  ByteWriter out;
  // The table length is 8 bytes per window, followed by all ids and then all slots, with records
  // in the same window order.
  out.U32(static_cast<std::uint32_t>(resource.windows.size() * 8));
  for (const WindowRecord& window : resource.windows) out.U32(window.id);
  for (const WindowRecord& window : resource.windows) out.U32(window.table_slot);
  for (const WindowRecord& window : resource.windows) {
    out.U32(window.designer_word_1);
    out.U32(window.designer_word_2);
    out.CountedText(window.text_1);
    out.CountedText(window.text_2);
    out.U32(static_cast<std::uint32_t>(window.units.size()));
    out.CountedBytes(WriteUnitBuffer(window.units));
  }
  return out.Take();
}

// Linear search returning the first window with the id, or null; the pointer refers into
// resource.windows.
const WindowRecord* FindWindow(const FormResource& resource, std::uint32_t window_id) {
  for (const WindowRecord& window : resource.windows) {
    if (window.id == window_id) return &window;
  }
  return nullptr;
}

// Returns the unit's index in window.units rather than a pointer, or nullopt when no unit has the
// id.
std::optional<std::size_t> FindUnit(const WindowRecord& window, std::uint32_t unit_id) {
  for (std::size_t i = 0; i < window.units.size(); ++i) {
    if (window.units[i].id == unit_id) return i;
  }
  return std::nullopt;
}

}  // namespace quillan::ui
