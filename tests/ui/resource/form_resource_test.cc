// The form resource reader and writer: every field where the layout puts it, exact
// write-back, and refusal of damaged resources (run under ASan as well).
#include "ui/resource/form_resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ui/resource/resource_fixture.h"

namespace quillan::ui {
namespace {

using testing::Assembler;
using testing::Bytes;
using testing::Gbk;

// Ids shared by the tests; the first case table below splits each one into class, kind and serial.
constexpr std::uint32_t kWindowId = 0x52010001;
constexpr std::uint32_t kWindowUnitId = 0x06010000;
constexpr std::uint32_t kComboId = 0x1601003A;
constexpr std::uint32_t kMenuId = 0x26010001;

// The cases show the split: 0x52010001 gives class 5 from the top hex digit, kind 2 from the next
// one and serial 0x010001 from the low 24 bits. The two invalid ids have kind 0 and serial 0
// respectively.
TEST(FormIdTest, ClassKindAndSerial) {
  struct Case {
    std::uint32_t id;
    std::uint32_t id_class, kind, serial;
    bool valid;
  };
  for (const Case& c :
       {Case{kWindowId, 5, 2, 0x010001, true}, Case{kWindowUnitId, 0, 6, 0x010000, true},
        Case{kComboId, 1, 6, 0x01003A, true}, Case{kMenuId, 2, 6, 0x010001, true},
        Case{0x10000005, 1, 0, 5, false}, Case{0x16000000, 1, 6, 0, false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(IdClassOf(c.id), c.id_class);
    EXPECT_EQ(IdKind(c.id), c.kind);
    EXPECT_EQ(IdSerial(c.id), c.serial);
    EXPECT_EQ(IsValidId(c.id), c.valid);
  }
  EXPECT_TRUE(HasClass(kMenuId, IdClass::kMenuItem));
  EXPECT_TRUE(HasClass(kWindowUnitId, IdClass::kWindowUnit));
}

// The fields of a unit up to its name and second text.
Assembler& UnitHead(Assembler& out, std::uint32_t type_tag, std::string_view name) {
  // Type tag, origin unit and four reserved words (the five zeros), then a zero-terminated name
  // and an empty second text; the reader test checks this order on the combo unit.
  return out.U32s({type_tag, 0, 0, 0, 0, 0}).Zero(name).Zero("");
}

Bytes WindowUnitData() {
  Assembler out;
  UnitHead(out, 0x00010001, "");
  // The mouse-pointer count 4 followed by one zero word makes the four zero bytes the reader test
  // expects. The 20 filler bytes are the reserved bytes, and the final word 6 is left over as
  // component data {6, 0, 0, 0}.
  out.U32s({0, 50, 50, 418, 256, 0, 0})  // object slot, position, size, cursor, container
      .U32(0)                            // no pages
      .U32(4)
      .U32(0)           // the default mouse pointer
      .Zero("")         // tag
      .U32s({0, 1, 0})  // reserved, flags, ordinal
      .U32(1)
      .U32s({0, 0})  // event 0 -> routine 0
      .Fill(20)
      .U32(6);  // component data, opaque here
  return out.bytes();
}

// A component with every field set to a value of its own.
Bytes ComboUnitData() {
  Assembler out;
  // Every field gets its own value so that the reader test can tell if two fields were swapped.
  out.U32s({0x0001000E, 0x16010099, 1, 2, 3, 4}).Zero(Gbk("组合框算法")).Zero("second");
  // Object slot 7, then left -5 as an unsigned word, top, width and height. Cursor slot and
  // container follow, then three pages, six mouse-pointer bytes, the tag, and reserved word, flags
  // and ordinal. Two events come next, the second word 0xFFFFFFFF being the no-handler mark, then
  // 20 bytes of 0xAB. The last eight bytes are left as component data.
  out.U32(7)
      .U32s({static_cast<std::uint32_t>(-5), 11, 160, 22})
      .U32s({9, 0x16010010})
      .U32(3)
      .U32s({0x1601003D, 0, 0x16010041})
      .Counted(std::string_view("\x01\x02\x03\x04\x05\x06", 6))
      .Zero("tag")
      .U32s({0x11, 21, 1})
      .U32(2)
      .U32s({0, 0xFFFFFFFF, 3, 0})
      .Fill(20, 0xAB)
      .Raw(std::string_view("\x03\x00\x00\x00rest", 8));
  return out.bytes();
}

Bytes MenuItemData() {
  Assembler out;
  out.U32s({0x12345, 1, 2, 3, 4, 5}).Zero(Gbk("菜单")).Zero("");
  // Item words 6 and 7, flags 5, the caption and handler 2; the head above uses type tag 0x12345
  // and origin 1.
  out.U32s({6, 7, 5}).Zero(Gbk("文件(&F)")).U32(2);
  return out.bytes();
}

// A resource built from raw parts, so that each part can be damaged on its own.
struct RawWindow {
  std::uint32_t id = kWindowId;
  std::vector<std::uint32_t> unit_ids = {kWindowUnitId, kComboId, kMenuId};
  std::vector<Bytes> unit_data = {WindowUnitData(), ComboUnitData(), MenuItemData()};
  std::vector<std::uint32_t> offsets;  // empty: blocks one after another
  // When set, the count, length or last size is written in place of the true value, so one header
  // word can be made to lie.
  std::optional<std::uint32_t> unit_count;
  std::optional<std::uint32_t> buffer_length;
  std::optional<std::uint32_t> last_block_size;
  // Bytes appended after the last unit block, inside the unit buffer.
  Bytes buffer_tail;
};

struct RawResource {
  std::vector<RawWindow> windows = {RawWindow{}};
  std::optional<std::uint32_t> table_length;
  // Bytes appended after the last window record.
  Bytes tail;
};

// Writes the window table (its length, every id, then one slot word per window), then for each
// window two designer words, two counted texts, the unit count, the buffer length and the buffer.
// The buffer holds the ids, the offsets and then each block as a size word plus its data. With the
// default three blocks of sizes a, b and c, the offsets are 0, 4+a and 8+a+b.
Bytes Assemble(const RawResource& raw) {
  Assembler out;
  // Eight bytes per window: its id and its slot word.
  out.U32(raw.table_length.value_or(static_cast<std::uint32_t>(raw.windows.size() * 8)));
  for (const RawWindow& window : raw.windows) out.U32(window.id);
  // Slot words differ per window: 0xC0DE0000 plus the window's index.
  for (std::size_t i = 0; i < raw.windows.size(); ++i) out.U32(0xC0DE0000 + i);
  for (const RawWindow& window : raw.windows) {
    Assembler blocks;
    std::vector<std::uint32_t> offsets;
    for (std::size_t k = 0; k < window.unit_data.size(); ++k) {
      // Offsets count from the start of the blocks, after the ids and offsets.
      offsets.push_back(static_cast<std::uint32_t>(blocks.bytes().size()));
      const bool last = k + 1 == window.unit_data.size();
      blocks
          .U32(last && window.last_block_size
                   ? *window.last_block_size
                   : static_cast<std::uint32_t>(window.unit_data[k].size()))
          .Raw(window.unit_data[k]);
    }
    // The blocks stay where they were built; only the offset words are replaced.
    if (!window.offsets.empty()) offsets = window.offsets;
    Assembler buffer;
    for (const std::uint32_t id : window.unit_ids) buffer.U32(id);
    for (const std::uint32_t offset : offsets) buffer.U32(offset);
    buffer.Raw(blocks.bytes()).Raw(window.buffer_tail);
    // These designer words and texts are the values the reader test expects back.
    out.U32s({0x00BBEAF0, 0x1901000C}).Counted(std::string_view("one")).Counted("");
    out.U32(window.unit_count.value_or(static_cast<std::uint32_t>(window.unit_ids.size())));
    out.U32(window.buffer_length.value_or(static_cast<std::uint32_t>(buffer.bytes().size())));
    out.Raw(buffer.bytes());
  }
  out.Raw(raw.tail);
  return out.bytes();
}

TEST(FormResourceTest, ReadsEveryFieldWhereTheLayoutPutsIt) {
  const Bytes bytes = Assemble(RawResource{});
  FormReadError error;
  const auto resource = ReadFormResource(bytes, &error);
  ASSERT_TRUE(resource.has_value()) << error.offset << ": " << error.message;
  ASSERT_EQ(resource->windows.size(), 1u);
  const WindowRecord& window = resource->windows[0];
  EXPECT_EQ(window.id, kWindowId);
  // The first window's slot word is 0xC0DE0000 plus index 0.
  EXPECT_EQ(window.table_slot, 0xC0DE0000u);
  EXPECT_EQ(window.designer_word_1, 0x00BBEAF0u);
  EXPECT_EQ(window.designer_word_2, 0x1901000Cu);
  EXPECT_EQ(window.text_1, "one");
  EXPECT_EQ(window.text_2, "");
  ASSERT_EQ(window.units.size(), 3u);

  const ComponentUnit* frame = window.units[0].component();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(window.units[0].id, kWindowUnitId);
  EXPECT_EQ(frame->type_tag, kWindowTypeTag);
  EXPECT_EQ(frame->width, 418);
  EXPECT_EQ(frame->mouse_pointer, Bytes(4, 0));
  EXPECT_EQ(frame->events, (std::vector<EventBinding>{{0, 0}}));
  EXPECT_EQ(frame->component_data, Bytes({6, 0, 0, 0}));

  const ComponentUnit* combo = window.units[1].component();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->type_tag, kComboBoxTypeTag);
  EXPECT_EQ(combo->origin_unit, 0x16010099u);
  EXPECT_EQ(combo->reserved, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(combo->name, Gbk("组合框算法"));
  EXPECT_EQ(combo->second_text, "second");
  EXPECT_EQ(combo->object_slot, 7u);
  EXPECT_EQ(combo->left, -5);
  EXPECT_EQ(combo->top, 11);
  EXPECT_EQ(combo->width, 160);
  EXPECT_EQ(combo->height, 22);
  EXPECT_EQ(combo->cursor_slot, 9u);
  EXPECT_EQ(combo->container, 0x16010010u);
  EXPECT_EQ(combo->page_list, (std::vector<std::uint32_t>{0x1601003D, 0, 0x16010041}));
  EXPECT_EQ(combo->mouse_pointer, Bytes({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(combo->tag, "tag");
  EXPECT_EQ(combo->reserved_word, 0x11u);
  EXPECT_EQ(combo->flags, 21u);
  EXPECT_EQ(combo->ordinal, 1u);
  // The 0xFFFFFFFF handler word in the raw data is read back as kNoHandler.
  EXPECT_EQ(combo->events, (std::vector<EventBinding>{{0, kNoHandler}, {3, 0}}));
  EXPECT_EQ(combo->reserved_bytes[19], 0xAB);
  EXPECT_EQ(combo->component_data, Bytes({3, 0, 0, 0, 'r', 'e', 's', 't'}));

  const MenuItemUnit* item = window.units[2].menu_item();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->type_tag, 0x12345u);
  EXPECT_EQ(item->origin_unit, 1u);
  EXPECT_EQ(item->reserved, (std::array<std::uint32_t, 4>{2, 3, 4, 5}));
  EXPECT_EQ(item->name, Gbk("菜单"));
  EXPECT_EQ(item->item_words, (std::array<std::uint32_t, 2>{6, 7}));
  EXPECT_EQ(item->flags, 5u);
  EXPECT_EQ(item->caption, Gbk("文件(&F)"));
  EXPECT_EQ(item->handler, 2u);

  // Writing the read record must give the same bytes again.
  EXPECT_EQ(WriteFormResource(*resource), bytes);
  EXPECT_EQ(FindWindow(*resource, kWindowId), &resource->windows[0]);
  EXPECT_EQ(FindWindow(*resource, 0x52010002), nullptr);
  // FindUnit returns the unit's position in the window, or nullopt if no unit has that id.
  EXPECT_EQ(FindUnit(window, kMenuId), 2u);
  EXPECT_EQ(FindUnit(window, 0x16010041), std::nullopt);
}

TEST(FormResourceTest, WritesBackTheSampleFormAndSeveralWindows) {
  const Bytes sample = WriteFormResource(testing::SampleForm());
  const auto read = ReadFormResource(sample);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(WriteFormResource(*read), sample);

  RawResource two;
  // A second default window with a new id, since a repeated window id is refused.
  two.windows.emplace_back().id = 0x52010002;
  const Bytes bytes = Assemble(two);
  const auto resource = ReadFormResource(bytes);
  ASSERT_TRUE(resource.has_value());
  ASSERT_EQ(resource->windows.size(), 2u);
  EXPECT_EQ(resource->windows[1].table_slot, 0xC0DE0001u);
  EXPECT_EQ(WriteFormResource(*resource), bytes);
}

TEST(FormResourceTest, RefusesTheSampleCutAtEveryLength) {
  const Bytes sample = WriteFormResource(testing::SampleForm());
  for (std::size_t length = 0; length < sample.size(); ++length) {
    // Every proper prefix, down to the empty one, must be refused rather than read past its end.
    EXPECT_FALSE(ReadFormResource(std::span(sample).first(length))) << length;
  }
}

// The start of a component's unit data up to and with its container word.
Assembler ThroughContainer() {
  Assembler out;
  UnitHead(out, kComboBoxTypeTag, "x");
  // Object slot 0, left 1, top 2, width 3, height 4, cursor slot 0 and container 0.
  out.U32s({0, 1, 2, 3, 4, 0, 0});
  return out;
}

// ... and on through the ordinal.
Assembler ThroughOrdinal() {
  Assembler out = ThroughContainer();
  // No pages, a four-byte zero mouse pointer, an empty tag, then reserved word 0, flags 1 and
  // ordinal 0.
  out.U32(0).U32(4).U32(0).Zero("").U32s({0, 1, 0});
  return out;
}

Bytes Cut(Bytes bytes, std::size_t count) {
  // count must not exceed the size.
  bytes.resize(bytes.size() - count);
  return bytes;
}

TEST(FormResourceTest, RefusesDamagedResources) {
  struct Case {
    const char* what;
    std::function<void(RawResource&)> damage;
    const char* reason;
  };
  // Replaces block k of the first window; data is captured by value, so each case keeps its own
  // copy.
  const auto unit = [](std::size_t k, Bytes data) {
    return [k, data](RawResource& raw) { raw.windows[0].unit_data[k] = data; };
  };
  // Each case damages one part of an otherwise valid resource and names a piece of the reason the
  // reader must give. Counts of 0x7FFFFFFF are followed by only ten bytes, so reading them would
  // run past the block.
  const Case cases[] = {
      {"table length not a multiple of 8", [](RawResource& r) { r.table_length = 12; },
       "not a multiple of 8"},
      {"table past the end", [](RawResource& r) { r.table_length = 0x7FFFFFF8; },
       "runs past the end"},
      {"huge unit count", [](RawResource& r) { r.windows[0].unit_count = 0x7FFFFFFF; },
       "do not fit into the unit buffer"},
      {"unit buffer past the end", [](RawResource& r) { r.windows[0].buffer_length = 0x7FFFFFFF; },
       "unit buffer runs past the end"},
      {"no units",
       [](RawResource& r) {
         // The ids and the blocks are both cleared, so the window still has consistent parts, just
         // none of them.
         r.windows[0].unit_ids.clear();
         r.windows[0].unit_data.clear();
       },
       "no units"},
      {"first unit a component", [](RawResource& r) { r.windows[0].unit_ids[0] = 0x16010099; },
       "is not a window unit"},
      {"duplicate window ids", [](RawResource& r) { r.windows.push_back(RawWindow{}); },
       "duplicate window id 0x52010001"},
      {"duplicate unit ids", [](RawResource& r) { r.windows[0].unit_ids[2] = kComboId; },
       "duplicate unit id 0x1601003A"},
      {"offset outside the buffer",
       [](RawResource& r) {
         // Unit 0 stays at offset 0; units 1 and 2 point far past the buffer.
         r.windows[0].offsets = {0, 0x10000, 0x20000};
       },
       "points outside the unit buffer"},
      {"blocks out of order",
       [](RawResource& r) {
         RawWindow& w = r.windows[0];
         // first is where block 1 starts (block 0's data plus its 4-byte size word), and second is
         // where block 2 starts; swapping them puts unit 1 at the later block.
         const auto first = static_cast<std::uint32_t>(w.unit_data[0].size() + 4);
         const auto second = first + static_cast<std::uint32_t>(w.unit_data[1].size() + 4);
         w.offsets = {0, second, first};
       },
       "does not follow the previous block"},
      {"shared block",
       [](RawResource& r) {
         // All three units point at the same block.
         r.windows[0].offsets = {0, 0, 0};
       },
       "does not follow the previous block"},
      {"block overruns the buffer",
       [](RawResource& r) {
         // Only the last size word grows by one, while the buffer length is still taken from the
         // real bytes, so the claimed block runs one byte past the buffer.
         r.windows[0].last_block_size =
             static_cast<std::uint32_t>(r.windows[0].unit_data.back().size() + 1);
       },
       "overruns the unit buffer"},
      {"bytes after the last block", [](RawResource& r) { r.windows[0].buffer_tail = {0}; },
       "after the last unit block"},
      {"bytes after the last record", [](RawResource& r) { r.tail = {0}; },
       "after the last window record"},
      {"unit data shorter than the type tag", unit(1, {1, 2}), "ends inside its type tag"},
      {"name without its terminator",
       unit(1, Assembler().U32s({kComboBoxTypeTag, 0, 0, 0, 0, 0}).Raw("abc").bytes()),
       "ends inside its name"},
      {"page count past the end", unit(1, ThroughContainer().U32(0x7FFFFFFF).Fill(10).bytes()),
       "ends inside its page list"},
      {"mouse pointer past the end",
       unit(1, ThroughContainer().U32(0).U32(0x7FFFFFFF).Fill(10).bytes()),
       "ends inside its mouse-pointer data"},
      {"tag without its terminator", unit(1, ThroughContainer().U32(0).U32(0).Raw("tag").bytes()),
       "ends inside its tag"},
      {"event count past the end", unit(1, ThroughOrdinal().U32(0x7FFFFFFF).Fill(10).bytes()),
       "ends inside its event table"},
      {"reserved bytes cut short", unit(1, ThroughOrdinal().U32(0).Fill(19).bytes()),
       "ends inside its reserved bytes"},
      {"menu item cut short", unit(2, Cut(MenuItemData(), 1)), "ends inside its handler"},
      {"menu item caption without its terminator",
       unit(2, Assembler()
                   .U32s({0, 1, 2, 3, 4, 5})
                   .Zero("")
                   .Zero("")
                   .U32s({6, 7, 5})
                   .Raw("abc")
                   .bytes()),
       "ends inside its caption"},
      {"bytes after a menu item", unit(2, Assembler().Raw(MenuItemData()).U8(0).bytes()),
       "after the menu item's handler word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawResource raw;
    // Starts from a valid default resource each time, so the cases do not affect one another.
    c.damage(raw);
    FormReadError error;
    EXPECT_FALSE(ReadFormResource(Assemble(raw), &error));
    EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
  }
}

TEST(FormResourceTest, RefusalNamesTheOffset) {
  RawResource raw;
  // Two stray bytes after the only window record; the error must point at where they start, which
  // is bytes.size() - 2.
  raw.tail = {0, 0};
  const Bytes bytes = Assemble(raw);
  FormReadError error;
  ASSERT_FALSE(ReadFormResource(bytes, &error));
  EXPECT_EQ(error.offset, bytes.size() - 2);
  EXPECT_EQ(error.message, "2 bytes after the last window record");
}

}  // namespace
}  // namespace quillan::ui
