// Form descriptions: the sample builds into the records it describes, print and build are
// exact inverses on any readable resource, errors name their line, file() blocks are found
// beside the description and then in the search folders.
#include "ui/resource/form_description.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ui/resource/combo_box_data.h"
#include "ui/resource/description_syntax.h"
#include "ui/resource/edit_box_data.h"
#include "ui/resource/label_data.h"
#include "ui/resource/log_font.h"
#include "ui/resource/resource_fixture.h"
#include "ui/resource/toolbar_data.h"
#include "ui/resource/window_data.h"

namespace quillan::ui {
namespace {

using testing::Bytes;
using testing::Gbk;

// Parses with a default-constructed source, so no description folder and no search folders are
// known; a file() block has nowhere to be looked up, and the caller may pass no error.
std::optional<FormResource> Parse(std::string_view text, DescriptionError* error = nullptr) {
  return ParseFormDescription(text, {}, error);
}

// Looks up the unit at index in the first window; at() throws if either index is out of range. If
// that unit is not a component (a menu item, say), the test gets a non-fatal failure and reads an
// empty unit instead of a null pointer.
const ComponentUnit& ComponentAt(const FormResource& form, std::size_t index) {
  // Static, so the reference handed back on failure outlives the call.
  static const ComponentUnit kNone;
  const ComponentUnit* unit = form.windows.at(0).units.at(index).component();
  EXPECT_NE(unit, nullptr) << index;
  return unit != nullptr ? *unit : kNone;
}

// The sample resource comes from the fixture; each block of checks below reads one unit's record
// and then decodes its component data with that type's reader.
TEST(FormDescriptionTest, SampleBuildsTheRecordsItDescribes) {
  const FormResource form = testing::SampleForm();
  ASSERT_EQ(form.windows.size(), 1u);
  const WindowRecord& window = form.windows[0];
  EXPECT_EQ(window.id, 0x52010001u);
  EXPECT_EQ(window.designer_word_1, 0x00BBEAF0u);
  // In order: the window unit, a menu item, the tabs, a combo box, an edit box, a label and a
  // toolbar; the indexes passed to ComponentAt below follow this order.
  ASSERT_EQ(window.units.size(), 7u);

  const ComponentUnit& frame = ComponentAt(form, 0);
  EXPECT_EQ(frame.type_tag, kWindowTypeTag);
  EXPECT_EQ(frame.events, (std::vector<EventBinding>{{0, 0}})) << "routine 0";
  // A description that leaves mouse_pointer out gets four zero bytes, the same default the reader
  // test sees in raw data.
  EXPECT_EQ(frame.mouse_pointer, Bytes(4, 0)) << "default pointer when left out";
  const auto window_data = ReadWindowData(frame.component_data);
  ASSERT_TRUE(window_data.has_value());
  EXPECT_EQ(window_data->caption, "Quillan");
  // The icon must equal the bytes of icon.bin in the test data folder.
  EXPECT_EQ(window_data->icon, testing::ReadBytes(testing::TestDataDir() / "icon.bin"));
  EXPECT_EQ(window_data->escape_closes, 1u) << "default";

  // Unit 1 is a menu item, so component() would give null here and menu_item() is used instead.
  const MenuItemUnit* item = window.units[1].menu_item();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name, Gbk("菜单文件"));
  EXPECT_EQ(item->caption, Gbk("文件(&F)"));
  EXPECT_EQ(item->handler, 2u);

  const ComponentUnit& tabs = ComponentAt(form, 2);
  EXPECT_EQ(tabs.type_tag, 0x00010013u);
  // The page list keeps its zero entry in place; order and length are compared, not just the set.
  EXPECT_EQ(tabs.page_list, (std::vector<std::uint32_t>{0x1601003A, 0x1601003B, 0, 0x1601003D}));
  // No reader is used for this unit type, so its component data is compared as raw bytes.
  EXPECT_EQ(tabs.component_data, Bytes({1, 0, 0, 0, 2, 0, 0, 0}));

  const ComponentUnit& combo_unit = ComponentAt(form, 3);
  EXPECT_EQ(combo_unit.name, Gbk("组合框算法"));
  EXPECT_EQ(combo_unit.container, 0x16010010u);
  EXPECT_EQ(combo_unit.flags, 0x15u);
  const auto combo = ReadComboBoxData(combo_unit.component_data);
  ASSERT_TRUE(combo.has_value());
  EXPECT_EQ(combo->item_texts, (std::vector<std::string>{Gbk("算法_Blowfish"), Gbk("算法_Cast128"),
                                                         Gbk("算法_Cast256")}));
  EXPECT_EQ(combo->item_values, (std::vector<std::uint32_t>{1, 2, 3}));

  const ComponentUnit& edit_unit = ComponentAt(form, 4);
  // Event 1 is listed with no handler and event 2 is bound to routine 0; both bindings are kept in
  // the order given.
  EXPECT_EQ(edit_unit.events, (std::vector<EventBinding>{{1, kNoHandler}, {2, 0}}));
  const auto edit = ReadEditBoxData(edit_unit.component_data);
  ASSERT_TRUE(edit.has_value());
  EXPECT_EQ(edit->input_mode, 2u);
  EXPECT_EQ(edit->spin_max, 100) << "default";
  // The font is a byte block inside the edit box data and needs its own reader.
  const auto font = ReadLogFont(edit->font);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->height, -12);
  EXPECT_EQ(font->char_set, 134);
  EXPECT_EQ(font->FaceName(), Gbk("宋体"));

  const ComponentUnit& label_unit = ComponentAt(form, 5);
  // The tag holds quote marks, a tab and a control byte, so the description's escapes must decode
  // to exactly these bytes.
  EXPECT_EQ(label_unit.tag, std::string("a \"quoted\" tag\t\x01"));
  const auto label = ReadLabelData(label_unit.component_data);
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(label->caption, Gbk("算法："));

  const auto toolbar = ReadToolbarData(ComponentAt(form, 6).component_data);
  ASSERT_TRUE(toolbar.has_value());
  EXPECT_EQ(toolbar->alignment, 1u);
  EXPECT_EQ(toolbar->image_list, Bytes({'M', 'I', 'T', 'L', 0, 0, 0, 0}));
  ASSERT_EQ(toolbar->buttons.size(), 3u);
  // A separator carries id -1 and two empty texts.
  EXPECT_EQ(toolbar->buttons[0],
            (ToolbarButton{-1, kButtonEnabled, kButtonStyleSeparator, "", ""}));
  EXPECT_EQ(toolbar->buttons[1], (ToolbarButton{102, kButtonEnabled, kButtonStyleButton,
                                                Gbk("加强"), Gbk("增加加密强度")}));
  // A button state is a bit set, so two state flags can be combined.
  EXPECT_EQ(toolbar->buttons[2].state, kButtonEnabled | kButtonPressed);
  EXPECT_EQ(toolbar->buttons[2].style, kButtonStyleCheck);
}

// Printing a resource and building the print gives the resource back, byte for byte; and
// printing is stable.
void ExpectExactPrint(const FormResource& form) {
  // The print is made from the record the reader gives back, not from the record passed in, so the
  // check also covers how the reader sees these bytes.
  const Bytes bytes = WriteFormResource(form);
  const auto read = ReadFormResource(bytes);
  ASSERT_TRUE(read.has_value());
  const std::string print = PrintFormDescription(*read);
  DescriptionError error;
  const auto rebuilt = Parse(print, &error);
  // On failure both the parse error and the whole print are shown, so the offending line can be
  // found.
  ASSERT_TRUE(rebuilt.has_value()) << error.ToString() << "\n" << print;
  EXPECT_EQ(WriteFormResource(*rebuilt), bytes) << print;
  // Printing the rebuilt record must give the same text again, so a second round trip changes
  // nothing.
  EXPECT_EQ(PrintFormDescription(*rebuilt), print);
}

TEST(FormDescriptionTest, SampleRoundTrips) { ExpectExactPrint(testing::SampleForm()); }

// A resource with what the named fields cannot say: old versions, stray bytes, texts that
// are no GBK, odd booleans, fonts with bytes after the face name, unknown button bits.
FormResource OddForm() {
  // Each unit below takes one kind of value the named description fields cannot show, so the
  // printer must fall back to raw forms and still rebuild the same bytes.
  FormResource form;
  WindowRecord& window = form.windows.emplace_back();
  window.id = 0xFFFFFFFF;
  window.table_slot = 0x12345678;
  // The length 10 is given explicitly so the embedded NUL does not end the string; the text also
  // holds a quote, a backslash, a newline and byte pairs that are not valid GBK.
  window.text_1 = std::string("a\0b\x81\x20\xFF\x80\"\\\n", 10);
  // A lone trailing byte after valid GBK text.
  window.text_2 = Gbk("窗口") + "\xA1";
  // Wraps data in a component unit, appends it under id and returns a pointer into the vector. The
  // pointer is used at once, because the next push_back may move the units.
  const auto add = [&](std::uint32_t id, std::uint32_t tag, Bytes data) {
    ComponentUnit unit;
    unit.type_tag = tag;
    unit.component_data = std::move(data);
    window.units.push_back({id, unit});
    return window.units.back().component();
  };

  WindowData odd_window;
  // 2 is neither 0 nor 1, so this flag cannot be printed as true or false.
  odd_window.escape_closes = 2;
  odd_window.caption = std::string("\0\x7F", 2);
  ComponentUnit* frame = add(0x00000000, kWindowTypeTag, WriteWindowData(odd_window));
  // Written this way because the literal 2147483648 does not fit an int before negation.
  frame->left = -2147483647 - 1;
  // A 100-byte pointer in place of the usual four bytes.
  frame->mouse_pointer.assign(100, 0x3C);
  frame->reserved_bytes.fill(0xEE);
  // The largest event number, the largest routine number, and event 0 twice (once with no handler
  // and once with routine 0); duplicates and order must both survive the round trip.
  frame->events = {{0xFFFFFFFF, 0xFFFFFFFE}, {0, kNoHandler}, {0, 0}};
  frame->name = "\x81";

  // Edit box data from the current writer, with its first byte set to 1 and its last 8 bytes cut
  // off.
  Bytes old_edit_box = WriteEditBoxData({});
  old_edit_box[0] = 1;
  old_edit_box.resize(old_edit_box.size() - 8);
  add(0x16010001, kEditBoxTypeTag, old_edit_box);

  Bytes label = WriteLabelData({});
  // One stray byte after valid label data.
  label.push_back(7);
  add(0x16010002, kLabelTypeTag, label);

  ComboBoxData combo;
  LogFont font;
  font.SetFaceName("Arial");
  // "Arial" and its terminator fill indexes 0 to 5; a byte at index 20 sits after the terminator,
  // where a face-name string cannot show it.
  font.face_name[20] = 'x';
  combo.font = WriteLogFont(font);
  // An empty text and a one-byte text holding a NUL.
  combo.item_texts = {"", std::string(1, '\0')};
  // Forty values (0, 7, 14 … 273) against two texts, so the counts do not match.
  for (std::uint32_t value = 0; value < 40; ++value) combo.item_values.push_back(value * 7);
  add(0x16010003, kComboBoxTypeTag, WriteComboBoxData(combo));

  ToolbarData toolbar;
  // A font block of 61 bytes, all set to 1.
  toolbar.font = Bytes(61, 1);
  // State and style bits outside the named ones, plus texts that are not valid GBK.
  toolbar.buttons = {{0, 0xE0, 0x10, "\x81\x7F", ""}, {-7, 0, 6, "", "\xFE"}};
  add(0x16010004, kToolbarTypeTag, WriteToolbarData(toolbar));

  EditBoxData edit_box;
  // A two-byte value, which the description's one-byte character form cannot hold.
  edit_box.password_char = 0xA1A1;
  LogFont full_face;
  // Filling every face-name byte leaves no terminator.
  full_face.face_name.fill('y');
  edit_box.font = WriteLogFont(full_face);
  add(0x16010005, kEditBoxTypeTag, WriteEditBoxData(edit_box));

  // A type tag with no named reader, empty data and a mouse pointer of zero bytes; add's returned
  // pointer is used at once, before the next add.
  add(0x16010006, 0x00020001, {})->mouse_pointer.clear();
  // Five bytes of data under the toolbar tag.
  add(0x16010007, kToolbarTypeTag, {1, 0, 0, 0, 9});

  MenuItemUnit item;
  // An all-ones type tag and a caption of two 0xFF bytes, which are not valid GBK.
  item.type_tag = 0xFFFFFFFF;
  item.caption = "\xFF\xFF";
  window.units.push_back({0x26000001, item});
  return form;
}

TEST(FormDescriptionTest, PrintIsExactWhereTheFieldsCannotSayIt) { ExpectExactPrint(OddForm()); }

// Covers a UTF-8 byte-order mark, CRLF line ends, comments after values, a negative hex number, an
// upper-case 0X prefix, and a list that mixes spaces and commas and spans lines.
TEST(FormDescriptionTest, WindowsLineEndsMarksAndCommentsAreAccepted) {
  const std::string text =
      "\xEF\xBB\xBF# written on another system\r\n"
      "[window 0x52010001]   # the start window\r\n"
      "[unit 0x06010000 window \"\"]\r\n"
      "left = -0x10\r\n"
      "pages = [1 2,\r\n   0X3 # third\r\n ]\r\n"
      "event 0 = routine 0 # the first routine\r\n";
  DescriptionError error;
  const auto form = Parse(text, &error);
  ASSERT_TRUE(form.has_value()) << error.ToString();
  // -0x10 is read as -16.
  EXPECT_EQ(ComponentAt(*form, 0).left, -16);
  EXPECT_EQ(ComponentAt(*form, 0).page_list, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(ComponentAt(*form, 0).events, (std::vector<EventBinding>{{0, 0}}));
}

TEST(FormDescriptionTest, TextsOfAnyBytesQuoteExactly) {
  // A fixed seed, so every run checks the same 3000 strings.
  std::mt19937 rng(7);
  for (int run = 0; run < 3000; ++run) {
    // Lengths run from 0 to 11, so empty texts are included.
    std::string bytes(rng() % 12, '\0');
    for (char& c : bytes) {
      // Mostly GBK lead and trail bytes, so that real characters and broken ones mix.
      c = static_cast<char>(rng() % 3 == 0 ? rng() % 0x80 : 0x80 + rng() % 0x80);
    }
    // QuoteGbk returns the text with its surrounding quotes; only the inside is handed to
    // DecodeString.
    const std::string quoted = description::QuoteGbk(bytes);
    ASSERT_GE(quoted.size(), 2u);
    std::string error;
    const auto decoded = description::DecodeString(
        std::string_view(quoted).substr(1, quoted.size() - 2), true, &error);
    ASSERT_TRUE(decoded.has_value()) << error << " " << quoted;
    EXPECT_EQ(*decoded, bytes) << quoted;
  }
  // Valid GBK characters are kept as they are, while the stray trailing byte is written as a \x81
  // escape.
  EXPECT_EQ(description::QuoteGbk(Gbk("加密") + "\x81"), "\"加密\\x81\"");
}

TEST(FormDescriptionTest, ErrorsNameTheLineAndTheFault) {
  const std::string head = "[window 0x52010001]\n[unit 0x06010000 window]\n";
  struct Case {
    std::string text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"left = 1\n", 1, "before the first [section]"},
      {head + "foo = 1\n", 3, "unknown key 'foo' in a window unit"},
      {"[window 1]\nleft = 1\n", 2, "unknown key 'left' in [window]"},
      {head + "left = 12ab\n", 3, "bad number '12ab'"},
      {head + "left = 0x100000000\n", 3, "out of range"},
      {head + "left = 99999999999999999999\n", 3, "too large"},
      {head + "left = \"1\"\n", 3, "left takes a number"},
      {head + "left = 1\n# comment\nleft = 2\n", 5, "duplicate key 'left' (first on line 3)"},
      {head + "left =\n", 3, "no value for left"},
      {head + "left 1 = 2\n", 3, "takes no number"},
      {head + "left = 1 2\n", 3, "takes one value"},
      {head + "[window 0x52010001]\n", 3, "duplicate section [window 0x52010001]"},
      {head + "[unit 0x06010000 window]\n", 3, "duplicate unit 0x06010000"},
      {"[window 1]\n[unit 0x16010001 label]\n", 2, "missing window unit"},
      {head + "[window 2]\n", 3, "has no units"},
      {"[unit 0x06010000 window]\n", 1, "before the first [window]"},
      {"[form]\n", 1, "unknown section"},
      {"[window 1\n", 1, "without its closing ']'"},
      {"[window 1] x\n", 1, "text after the section header"},
      {head + "[unit 0x16010001 gizmo]\n", 3, "unknown unit type"},
      {head + "[unit 0x16010001 menu-item]\n", 3, "needs an id of class 2"},
      {head + "[unit 0x26010001 label]\n", 3, "its type is menu-item"},
      {head + "caption = \"😀\"\n", 3, "cannot be written in GBK"},
      {head + "caption = \"\\q\"\n", 3, "unknown escape"},
      {head + "caption = \"\\x4\"\n", 3, "two hex digits"},
      {head + "tag = \"a\\x00b\"\n", 3, "cannot hold \\x00"},
      {head + "caption = \"abc\n", 3, "not closed"},
      {head + "left = ５\n", 3, "unexpected character"},
      {head + "reserved_bytes = hex(\"00\")\n", 3, "exactly 20 bytes, not 1"},
      {head + "reserved = [1, 2]\n", 3, "exactly 4 words"},
      {head + "mouse_pointer = hex(\"123\")\n", 3, "odd number of hex digits"},
      {head + "mouse_pointer = hex(\"zz\")\n", 3, "no hex digit"},
      {head + "mouse_pointer = \"00\"\n", 3, "takes hex(\"...\") or file(\"name\")"},
      {head + "icon = file(\"icon.bin\")\n", 3, "not found"},
      {head + "pages = [1,\n2,\n", 3, "without its closing ']'"},
      {head + "pages = " + std::string(100, '[') + "\n", 3, "nested too deeply"},
      {head + "event = none\n", 3, "names its event"},
      {head + "event 0 = routine\n", 3, "'routine N' or 'none'"},
      {head + "event 0 = routine -1\n", 3, "a routine number is 0 to 4294967294"},
      {head + "event 0 = routine 0xFFFFFFFF\n", 3, "('none' for no handler)"},
      {head + "control_box = maybe\n", 3, "true, false or a number"},
      {head + "data = hex(\"\")\nborder = 1\n", 4, "given whole by 'data'"},
      {head + "[unit 0x16010001 0x20001]\nleft = 1\nkind = 2\n", 5, "only 'data'"},
      {head + "[unit 0x16010001 toolbar]\nbutton = 1 shiny button \"\" \"\"\n", 4,
       "unknown button state 'shiny'"},
      {head + "[unit 0x16010001 toolbar]\nbutton = 1 enabled round \"\" \"\"\n", 4,
       "a button style is"},
      {head + "[unit 0x16010001 toolbar]\nbutton = 1 enabled\n", 4, "a button line is"},
      {head + "[unit 0x16010001 edit-box]\nfont = logfont(size = 3)\n", 4, "has no 'size'"},
      {head + "[unit 0x16010001 edit-box]\nfont = logfont(face = \"" + std::string(32, 'x') +
           "\")\n",
       4, "longer than 31 bytes"},
      {head + "[unit 0x16010001 edit-box]\npassword_char = \"**\"\n", 4,
       "one single-byte character"},
      {head + "[unit 0x26010001 menu-item]\nhandler = 3\n", 4, "'routine N' or 'none'"},
  };
  // Each case is parsed as if it came from form.desc with no search folders.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DescriptionError error;
    EXPECT_FALSE(ParseFormDescription(c.text, {"form.desc", {}}, &error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    // rfind with position 0 is a starts-with test: ToString must begin with "form.desc:LINE: ".
    EXPECT_EQ(error.ToString().rfind("form.desc:" + std::to_string(c.line) + ": ", 0), 0u);
  }
}

TEST(FormDescriptionTest, FileBlocksBesideTheDescriptionThenInSearchFolders) {
  // The process id keeps concurrent runs from sharing a folder; remove_all clears what an earlier
  // run left behind.
  const auto root = std::filesystem::path(::testing::TempDir()) /
                    ("form_description_files_" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  for (const char* folder : {"desc", "first", "second"}) {
    std::filesystem::create_directories(root / folder);
  }
  const auto write = [](const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  // icon.ico is placed in both search folders and image.bin only in the second, so the two lookups
  // show the folder order and the fallback.
  write(root / "second" / "icon.ico", "second");
  write(root / "second" / "image.bin", "image");
  write(root / "first" / "icon.ico", "first");
  const std::string text =
      "[window 1]\n[unit 0x06010000 window]\nicon = file(\"icon.ico\")\n"
      "background_picture = file(\"image.bin\")\n";
  // The description sits in desc, with first and second as search folders in that order.
  const DescriptionSource source{root / "desc" / "form.desc", {root / "first", root / "second"}};

  // Parses again on each call, so files written between calls are seen; if parsing fails, empty
  // bytes are read so the result check fails instead of crashing.
  const auto window_data = [&] {
    DescriptionError error;
    const auto form = ParseFormDescription(text, source, &error);
    EXPECT_TRUE(form.has_value()) << error.ToString();
    return ReadWindowData(form ? ComponentAt(*form, 0).component_data : Bytes{});
  };
  auto data = window_data();
  ASSERT_TRUE(data.has_value());
  // "first" is five bytes from the first search folder, even though second also has icon.ico.
  EXPECT_EQ(data->icon, Bytes({'f', 'i', 'r', 's', 't'})) << "search folders in order";
  // image.bin exists only in the second folder and is found there.
  EXPECT_EQ(data->background_picture.size(), 5u);

  // Now desc, the description's own folder, also has icon.ico.
  write(root / "desc" / "icon.ico", "beside");
  data = window_data();
  ASSERT_TRUE(data.has_value());
  // The six bytes of "beside" win over both search folders.
  EXPECT_EQ(data->icon.size(), 6u) << "the description's folder comes first";

  DescriptionError error;
  EXPECT_FALSE(ParseFormDescription(text, {root / "desc" / "form.desc", {}}, &error));
  EXPECT_EQ(error.line, 4);
  EXPECT_NE(error.message.find("\"image.bin\" not found"), std::string::npos);
  // The folder is removed only when the test gets this far; the remove_all at the start covers
  // earlier failed runs.
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace quillan::ui
