// The component data codecs of the window, edit box, label, combo box and toolbar, and
// the font block: field order against hand-laid bytes (the program's own window among
// them), older versions read with defaults and written at the newest, refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ui/resource/combo_box_data.h"
#include "ui/resource/edit_box_data.h"
#include "ui/resource/label_data.h"
#include "ui/resource/log_font.h"
#include "ui/resource/resource_fixture.h"
#include "ui/resource/toolbar_data.h"
#include "ui/resource/window_data.h"

namespace quillan::ui {
namespace {

using testing::Assembler;
using testing::Bytes;
using testing::Gbk;

// The window data of the program's main window, laid out by hand.
Bytes ProgramWindowData(const Bytes& icon) {
  // Version 6, then thirteen words from border to help_context, five newer words, and six counted
  // fields; the icon is the third counted field and the caption the fifth.
  return Assembler()
      .U32(6)
      .U32s({2, 1, 0xFF000000, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0})
      .U32s({1, 0, 0, 0, 0})
      .Counted("")
      .Counted("")
      .Counted(icon)
      .Counted("")
      .Counted("Quillan")
      .Counted("")
      .bytes();
}

TEST(WindowDataTest, ProgramWindowValuesLandOnTheirNames) {
  // 2238 bytes is more than 255, so the icon's length needs more than the low byte of its count.
  const Bytes icon(2238, 0x5A);
  const Bytes bytes = ProgramWindowData(icon);
  const auto window = ReadWindowData(bytes);
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->border, 2u);
  EXPECT_EQ(window->property14, 1u);
  // The third word, 0xFF000000, reads as kButtonFaceColour.
  EXPECT_EQ(window->background_colour, kButtonFaceColour);
  EXPECT_EQ(window->minimise_button, 0u);
  EXPECT_EQ(window->maximise_button, 0u);
  EXPECT_EQ(window->control_box, 1u);
  EXPECT_EQ(window->start_position, 1u);
  EXPECT_EQ(window->close_allowed, 1u);
  EXPECT_EQ(window->enter_moves_focus, 0u);
  EXPECT_EQ(window->escape_closes, 1u);
  EXPECT_EQ(window->help_key, 0u);
  EXPECT_EQ(window->own_taskbar_button, 1u);
  EXPECT_EQ(window->always_on_top, 0u);
  EXPECT_EQ(window->icon, icon);
  EXPECT_TRUE(window->background_picture.empty());
  EXPECT_EQ(window->caption, "Quillan");
  // Writing the read data must give back the same bytes, so no field is lost or moved on the way
  // through.
  EXPECT_EQ(WriteWindowData(*window), bytes);
}

// Each word holds its own position, so a swapped field shows up as a wrong number; the thirteenth
// word, 0xFFFFFFF3, is read signed into help_context as -13.
TEST(WindowDataTest, EveryFieldInItsPlace) {
  const Bytes bytes = Assembler()
                          .U32(6)
                          .U32s({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xFFFFFFF3})
                          .U32s({14, 15, 16, 17, 18})
                          .Counted("p31")
                          .Counted("picture")
                          .Counted("icon")
                          .Counted("data")
                          .Counted("caption")
                          .Counted("help")
                          .bytes();
  const auto w = ReadWindowData(bytes);
  ASSERT_TRUE(w.has_value());
  const std::uint32_t values[] = {
      w->border,          w->property14,        w->background_colour, w->minimise_button,
      w->maximise_button, w->control_box,       w->start_position,    w->close_allowed,
      w->picture_mode,    w->enter_moves_focus, w->escape_closes,     w->help_key};
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(values[i], i + 1);
  EXPECT_EQ(w->help_context, -13);
  EXPECT_EQ(w->own_taskbar_button, 14u);
  EXPECT_EQ(w->drag_anywhere, 15u);
  EXPECT_EQ(w->property28, 16u);
  EXPECT_EQ(w->always_on_top, 17u);
  EXPECT_EQ(w->property30, 18u);
  // The six counted fields come in this order: property31, background picture, icon, data block,
  // caption, help file.
  EXPECT_EQ(w->property31, "p31");
  EXPECT_EQ(w->background_picture, Bytes({'p', 'i', 'c', 't', 'u', 'r', 'e'}));
  EXPECT_EQ(w->icon, Bytes({'i', 'c', 'o', 'n'}));
  EXPECT_EQ(w->data_block, Bytes({'d', 'a', 't', 'a'}));
  EXPECT_EQ(w->caption, "caption");
  EXPECT_EQ(w->help_file, "help");
  EXPECT_EQ(WriteWindowData(*w), bytes);
}

// Window data of an older version: the extra words it has are 100 + their number.
Bytes OlderWindowData(std::uint32_t version) {
  // The older layout is the version, thirteen zero words, that version's extra words, then five
  // counted fields with the caption fourth, one fewer than version 6 carries.
  Assembler out;
  out.U32(version).Fill(13 * 4, 0);
  // Extra words by version: 5 for version 5, 4 for 4, 3 for 3, 1 for 2, none for 0 and 1. Version
  // 3, for instance, carries 101, 102 and 103 into own_taskbar_button, drag_anywhere and
  // property28.
  const std::uint32_t extra_words = version >= 5   ? 5
                                    : version >= 4 ? 4
                                    : version >= 3 ? 3
                                    : version >= 2 ? 1
                                                   : 0;
  for (std::uint32_t i = 0; i < extra_words; ++i) out.U32(101 + i);
  return out.Counted("").Counted("").Counted("").Counted("cap").Counted("").bytes();
}

TEST(WindowDataTest, OlderVersionsReadWithDefaultsAndWriteAtTheNewest) {
  const WindowData defaults;
  // Fields that a version lacks read as the WindowData defaults; each older read then writes out
  // as version 6 and reads back equal, so the defaults survive the upgrade.
  for (std::uint32_t version = 0; version <= 5; ++version) {
    SCOPED_TRACE(version);
    const auto window = ReadWindowData(OlderWindowData(version));
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->caption, "cap");
    EXPECT_EQ(window->own_taskbar_button, version >= 2 ? 101u : defaults.own_taskbar_button);
    EXPECT_EQ(window->drag_anywhere, version >= 3 ? 102u : defaults.drag_anywhere);
    EXPECT_EQ(window->property28, version >= 3 ? 103u : defaults.property28);
    EXPECT_EQ(window->always_on_top, version >= 4 ? 104u : defaults.always_on_top);
    EXPECT_EQ(window->property30, version >= 5 ? 105u : defaults.property30);
    const Bytes newest = WriteWindowData(*window);
    EXPECT_EQ(newest[0], 6);
    EXPECT_EQ(ReadWindowData(newest), window);
  }
}

// A version 2 edit box has border 1, text colour 0 and background 0xFFFFFF. Then come
// hide_selection and max_length, the three chosen words with alignment 0 between them, a 16-bit
// password character, six more words with spin_max 100, and four empty counted fields.
Bytes ProgramEditBoxData(std::uint32_t multi_line, std::uint32_t scroll_bars,
                         std::uint32_t input_mode) {
  return Assembler()
      .U32s({2, 1, 0, 0xFFFFFF})
      .U32s({1, 0, multi_line, scroll_bars, 0, input_mode})
      .U16('*')
      .U32s({0, 0, 0, 100, 0, 0})
      .Counted("")
      .Counted("")
      .Counted("")
      .Counted("")
      .bytes();
}

TEST(EditBoxDataTest, ProgramEditBoxesLandOnTheirNames) {
  struct Case {
    const char* name;
    std::uint32_t multi_line, scroll_bars, input_mode;
  };
  // The three cases differ only in multi_line, scroll_bars and input_mode; every other field must
  // read the same in each.
  for (const Case& c :
       {Case{"password", 0, 0, 2}, Case{"result", 1, 2, 1}, Case{"plain text", 1, 2, 0}}) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = ProgramEditBoxData(c.multi_line, c.scroll_bars, c.input_mode);
    const auto box = ReadEditBoxData(bytes);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->border, 1u);
    EXPECT_EQ(box->text_colour, kBlack);
    EXPECT_EQ(box->background_colour, kWhite);
    EXPECT_EQ(box->hide_selection, 1u);
    EXPECT_EQ(box->max_length, 0);
    EXPECT_EQ(box->multi_line, c.multi_line);
    EXPECT_EQ(box->scroll_bars, c.scroll_bars);
    EXPECT_EQ(box->input_mode, c.input_mode);
    EXPECT_EQ(box->password_char, '*');
    EXPECT_EQ(box->spin_min, 0);
    EXPECT_EQ(box->spin_max, 100);
    EXPECT_TRUE(box->font.empty());
    EXPECT_EQ(WriteEditBoxData(*box), bytes);
  }
}

// The shared body is three words, six words, a 16-bit password character 0xA1A2, six words, and
// the font and content fields; version 2 adds property27 and property28 as counted fields after
// it.
TEST(EditBoxDataTest, EveryFieldInItsPlaceAndVersionOne) {
  Assembler head;
  head.U32s({1, 2, 3})
      .U32s({4, 5, 6, 7, 8, 9})
      .U16(0xA1A2)
      .U32s({10, 11, 12, 13, 14, 15})
      .Counted("font")
      .Counted("content");
  const Bytes version2 = Assembler().U32(2).Raw(head.bytes()).Counted("p27").Counted("p28").bytes();
  const auto box = ReadEditBoxData(version2);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->border, 1u);
  EXPECT_EQ(box->text_colour, 2u);
  EXPECT_EQ(box->background_colour, 3u);
  EXPECT_EQ(box->hide_selection, 4u);
  EXPECT_EQ(box->max_length, 5);
  EXPECT_EQ(box->multi_line, 6u);
  EXPECT_EQ(box->scroll_bars, 7u);
  EXPECT_EQ(box->alignment, 8u);
  EXPECT_EQ(box->input_mode, 9u);
  EXPECT_EQ(box->password_char, 0xA1A2);
  EXPECT_EQ(box->letter_case, 10u);
  EXPECT_EQ(box->spin_button, 11u);
  EXPECT_EQ(box->spin_min, 12);
  EXPECT_EQ(box->spin_max, 13);
  EXPECT_EQ(box->selection_start, 14);
  EXPECT_EQ(box->selection_length, 15);
  EXPECT_EQ(box->font, Bytes({'f', 'o', 'n', 't'}));
  EXPECT_EQ(box->content, "content");
  EXPECT_EQ(box->property27, "p27");
  EXPECT_EQ(box->property28, "p28");
  EXPECT_EQ(WriteEditBoxData(*box), version2);

  // Version 1 stops after content, so the two later fields read as empty and everything else
  // matches. Writing it gives version 2 with two empty counted fields appended.
  const auto old = ReadEditBoxData(Assembler().U32(1).Raw(head.bytes()).bytes());
  ASSERT_TRUE(old.has_value());
  EditBoxData expected = *box;
  expected.property27.clear();
  expected.property28.clear();
  EXPECT_EQ(*old, expected);
  EXPECT_EQ(WriteEditBoxData(*old),
            Assembler().U32(2).Raw(head.bytes()).Counted("").Counted("").bytes());
}

// A version 2 label has sixteen words, with border_style third, text colour seventh and background
// eighth, then five counted fields with the caption third.
Bytes ProgramLabelData(std::uint32_t third_value, std::string_view caption) {
  return Assembler()
      .U32(2)
      .U32s({0, 8, third_value, 0x808080, 0xFFFFFF, 0x808080, 0, 0xFF000000, 1, 0, 0x808080,
             0xFFFFFF, 0x808080, 0, 1, 0})
      .Counted("")
      .Counted("")
      .Counted(caption)
      .Counted("")
      .Counted("")
      .bytes();
}

TEST(LabelDataTest, ProgramLabelsLandOnTheirNames) {
  const Bytes bytes = ProgramLabelData(0, Gbk("算法："));
  const auto label = ReadLabelData(bytes);
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(label->caption, Gbk("算法："));
  EXPECT_EQ(label->border_style, 0);
  EXPECT_EQ(label->text_colour, kBlack);
  EXPECT_EQ(label->background_colour, kButtonFaceColour);
  LabelData defaults;
  defaults.caption = Gbk("算法：");
  // Only the caption differs from a default LabelData, so these sixteen words are exactly the
  // label defaults.
  EXPECT_EQ(*label, defaults) << "the program's labels hold the defaults";
  EXPECT_EQ(WriteLabelData(*label), bytes);

  const auto frame = ReadLabelData(ProgramLabelData(3, ""));
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->border_style, 3);
  EXPECT_EQ(frame->caption, "");
}

TEST(LabelDataTest, EveryFieldInItsPlaceAndVersionOne) {
  Assembler head;
  // The values 1 to 16 check the order of the sixteen fields; border_style is signed, hence the
  // cast in the table below.
  for (std::uint32_t i = 1; i <= 16; ++i) head.U32(i);
  head.Counted("font").Counted("picture").Counted("caption");
  const auto label =
      ReadLabelData(Assembler().U32(2).Raw(head.bytes()).Counted("p27").Counted("p28").bytes());
  ASSERT_TRUE(label.has_value());
  const std::uint32_t values[] = {
      label->property9,   label->property10,        static_cast<std::uint32_t>(label->border_style),
      label->property12,  label->property13,        label->property14,
      label->text_colour, label->background_colour, label->property19,
      label->property20,  label->property21,        label->property22,
      label->property23,  label->property24,        label->property25,
      label->property26};
  for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(values[i], i + 1);
  EXPECT_EQ(label->font, Bytes({'f', 'o', 'n', 't'}));
  EXPECT_EQ(label->picture.size(), 7u);
  EXPECT_EQ(label->caption, "caption");
  EXPECT_EQ(label->property27, "p27");
  EXPECT_EQ(label->property28, "p28");

  // A version 1 label lacks property27 and property28; they read as empty and are written back
  // under version 2 as two empty counted fields.
  const auto old = ReadLabelData(Assembler().U32(1).Raw(head.bytes()).bytes());
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->caption, "caption");
  EXPECT_EQ(old->property27, "");
  EXPECT_EQ(WriteLabelData(*old),
            Assembler().U32(2).Raw(head.bytes()).Counted("").Counted("").bytes());
}

constexpr const char* kAlgorithmItems[] = {
    "算法_Blowfish",     "算法_Cast128", "算法_Cast256", "算法_DES",     "算法_3DES",
    "算法_Ice",          "算法_ThinIce", "算法_Ice2",    "算法_IDEA",    "算法_MARS",
    "算法_Misty1",       "算法_RC2",     "算法_RC4",     "算法_RC5",     "算法_RC6",
    "算法_Rijndael_AES", "算法_Serpent", "算法_TEA",     "算法_Twofish", "算法_gost"};

TEST(ComboBoxDataTest, AlgorithmListLandsOnItsNames) {
  Assembler out;
  // A version 3 combo box: kind 2, four zero words, property15 1, text colour 0, background
  // 0xFFFFFF and a current selection of 0xFFFFFFFF, read as -1, then an empty font.
  out.U32(3).U32(2).U32s({0, 0, 0, 0}).U32(1).U32s({0, 0xFFFFFF}).U32(0xFFFFFFFF).Counted("");
  // The item values block starts with its byte count, 80 for twenty words, followed by the values
  // 1 to 20.
  out.U32(20 * 4);
  for (std::uint32_t value = 1; value <= 20; ++value) out.U32(value);
  // After the content field, a 16-bit count of 20 comes before the item texts; the last two
  // counted fields and the final word are the version 2 and version 3 additions.
  out.Counted("").U16(20);
  for (const char* item : kAlgorithmItems) out.Counted(Gbk(item));
  out.Counted("").Counted("").U32(0);
  const auto combo = ReadComboBoxData(out.bytes());
  ASSERT_TRUE(combo.has_value());
  EXPECT_EQ(combo->kind, 2u);
  EXPECT_EQ(combo->current_selection, -1);
  EXPECT_EQ(combo->text_colour, kBlack);
  EXPECT_EQ(combo->background_colour, kWhite);
  ASSERT_EQ(combo->item_texts.size(), 20u);
  ASSERT_EQ(combo->item_values.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(combo->item_texts[i], Gbk(kAlgorithmItems[i]));
    EXPECT_EQ(combo->item_values[i], i + 1);
  }
  EXPECT_EQ(WriteComboBoxData(*combo), out.bytes());
}

TEST(ComboBoxDataTest, EveryFieldInItsPlaceAndOlderVersions) {
  const auto head = [] {
    Assembler out;
    // The ninth word, 0xFFFFFFF7, reads signed as current_selection -9. The item values block is 8
    // bytes, two words, and the text count of 3 includes an empty middle item.
    out.U32s({1, 2, 3, 4, 5, 6, 7, 8, 0xFFFFFFF7}).Counted("font");
    out.U32(8).U32s({0xAAAA, 0xBBBB}).Counted("content").U16(3);
    out.Counted("one").Counted("").Counted("three");
    return out.bytes();
  }();
  const auto combo =
      ReadComboBoxData(Assembler().U32(3).Raw(head).Counted("p22").Counted("p23").U32(24).bytes());
  ASSERT_TRUE(combo.has_value());
  EXPECT_EQ(combo->kind, 1u);
  EXPECT_EQ(combo->max_length, 2);
  EXPECT_EQ(combo->selection_start, 3);
  EXPECT_EQ(combo->selection_length, 4);
  EXPECT_EQ(combo->property14, 5u);
  EXPECT_EQ(combo->property15, 6);
  EXPECT_EQ(combo->text_colour, 7u);
  EXPECT_EQ(combo->background_colour, 8u);
  EXPECT_EQ(combo->current_selection, -9);
  EXPECT_EQ(combo->font, Bytes({'f', 'o', 'n', 't'}));
  EXPECT_EQ(combo->item_values, (std::vector<std::uint32_t>{0xAAAA, 0xBBBB}));
  EXPECT_EQ(combo->content, "content");
  EXPECT_EQ(combo->item_texts, (std::vector<std::string>{"one", "", "three"}));
  EXPECT_EQ(combo->property22, "p22");
  EXPECT_EQ(combo->property23, "p23");
  EXPECT_EQ(combo->property24, 24u);

  // Version 1 ends after the item texts and version 2 after property23. Fields a version lacks
  // read as empty or 0, and version 2 data is written as version 3 with property24 set to 0.
  const auto version1 = ReadComboBoxData(Assembler().U32(1).Raw(head).bytes());
  const auto version2 =
      ReadComboBoxData(Assembler().U32(2).Raw(head).Counted("p22").Counted("p23").bytes());
  ASSERT_TRUE(version1.has_value());
  ASSERT_TRUE(version2.has_value());
  EXPECT_EQ(version1->item_texts, combo->item_texts);
  EXPECT_EQ(version1->property22, "");
  EXPECT_EQ(version2->property23, "p23");
  EXPECT_EQ(version2->property24, 0u);
  EXPECT_EQ(WriteComboBoxData(*version2),
            Assembler().U32(3).Raw(head).Counted("p22").Counted("p23").U32(0).bytes());
}

TEST(ComboBoxDataTest, RefusesItemValuesThatAreNotWholeWords) {
  Assembler out;
  // Nine zero words and an empty font, then an item values block of 6 bytes, two short of a second
  // word, so the whole data is refused even though the rest is well formed.
  out.U32(3).Fill(9 * 4).Counted("").Counted(Bytes{1, 0, 0, 0, 2, 0});
  EXPECT_FALSE(ReadComboBoxData(out.Counted("").U16(0).Counted("").Counted("").U32(0).bytes()));
}

// Four separators with image -1 and empty texts, and six buttons with image indexes and GBK texts,
// only the first of them with a tip.
std::vector<ToolbarButton> ProgramButtons() {
  const auto button = [](std::int32_t image, const char* text, const char* tip) {
    return ToolbarButton{image, kButtonEnabled, kButtonStyleButton, Gbk(text), Gbk(tip)};
  };
  const ToolbarButton separator{-1, kButtonEnabled, kButtonStyleSeparator, "", ""};
  return {separator,
          button(102, "加强", "增加加密强度"),
          separator,
          button(91, "加密", ""),
          button(90, "解密", ""),
          separator,
          button(37, "复制", ""),
          button(103, "粘贴", ""),
          separator,
          button(0, "退出", "")};
}

TEST(ToolbarDataTest, ProgramToolbarLandsOnItsNames) {
  const Bytes buttons = WriteToolbarButtons(ProgramButtons());
  // The count word is 4 bytes and the four 8-byte separators make 32. The six buttons are 8 bytes
  // each (image word, state byte, style byte, two terminators) plus their text bytes, two per
  // character here, 84 in all; 120 altogether.
  EXPECT_EQ(buttons.size(), 120u);
  const Bytes second_button = Assembler()
                                  .U32(102)
                                  .U8(kButtonEnabled)
                                  .U8(kButtonStyleButton)
                                  .Zero(Gbk("加强"))
                                  .Zero(Gbk("增加加密强度"))
                                  .bytes();
  // The second button, written as its image word, state, style and zero-terminated text and tip,
  // starts right after the count word and the first separator's 8 bytes.
  EXPECT_TRUE(std::search(buttons.begin(), buttons.end(), second_button.begin(),
                          second_button.end()) == buttons.begin() + 4 + 8);

  const Bytes image_list = {'M', 'I', 'T', 'L', 0, 0, 0, 0, 1, 2, 3};
  // Toolbar version 1 has background 0xFF000000, then alignment, flat, divider, list_style,
  // wrappable and indent. The image list is the second counted field and the button block the
  // fifth, nested whole.
  const Bytes bytes = Assembler()
                          .U32s({1, 0xFF000000, 1, 1, 1, 0, 1, 0})
                          .Counted("")
                          .Counted(image_list)
                          .Counted("")
                          .Counted("")
                          .Counted(buttons)
                          .bytes();
  const auto toolbar = ReadToolbarData(bytes);
  ASSERT_TRUE(toolbar.has_value());
  EXPECT_EQ(toolbar->background_colour, kButtonFaceColour);
  EXPECT_EQ(toolbar->alignment, 1u);
  EXPECT_EQ(toolbar->flat, 1u);
  EXPECT_EQ(toolbar->divider, 1u);
  EXPECT_EQ(toolbar->list_style, 0u);
  EXPECT_EQ(toolbar->wrappable, 1u);
  EXPECT_EQ(toolbar->indent, 0);
  EXPECT_EQ(toolbar->image_list, image_list);
  EXPECT_EQ(toolbar->buttons, ProgramButtons());
  EXPECT_EQ(WriteToolbarData(*toolbar), bytes);
}

TEST(ToolbarDataTest, StateByteWrittenBackIsKept) {
  ToolbarData toolbar;
  toolbar.buttons = ProgramButtons();
  auto buttons = ReadToolbarButtons(WriteToolbarButtons(toolbar.buttons));
  ASSERT_TRUE(buttons.has_value());
  (*buttons)[1].state |= kButtonPressed;
  toolbar.buttons = *buttons;
  const auto again = ReadToolbarData(WriteToolbarData(toolbar));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->buttons[1].state, kButtonEnabled | kButtonPressed);
  EXPECT_EQ(again->buttons[3].state, kButtonEnabled);
}

TEST(ToolbarDataTest, ButtonBlocks) {
  // An empty block and a zero count both mean no buttons; only data that promises more than it
  // holds is refused.
  EXPECT_EQ(ReadToolbarButtons({}), std::vector<ToolbarButton>{}) << "empty: no buttons";
  EXPECT_EQ(ReadToolbarButtons(Assembler().U32(0).bytes()), std::vector<ToolbarButton>{});
  // Image 0xFFFFFFFE reads as -2, and the state and style bytes come back exactly as given.
  const Bytes one = Assembler().U32(1).U32(0xFFFFFFFE).U8(0x15).U8(8).Zero("t").Zero("").bytes();
  const auto read = ReadToolbarButtons(one);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, (std::vector<ToolbarButton>{{-2, 0x15, 8, "t", ""}}));
  // Each cut from 1 byte up to one short of the whole is refused; length 0 is left out because
  // empty means no buttons.
  for (std::size_t length = 1; length < one.size(); ++length) {
    EXPECT_FALSE(ReadToolbarButtons(std::span(one).first(length))) << length;
  }
  // A huge count with only ten bytes after it is refused, and so is a count of 2 followed by one
  // button's bytes.
  EXPECT_FALSE(ReadToolbarButtons(Assembler().U32(0x7FFFFFFF).Fill(10).bytes()));
  EXPECT_FALSE(
      ReadToolbarButtons(Assembler().U32(2).Raw(Bytes(one.begin() + 4, one.end())).bytes()))
      << "second button missing";
}

// Newest-version data of each type, as its writer makes it, and its reader.
struct Codec {
  const char* name;
  // The version number the writer stamps in the first word.
  std::uint32_t newest;
  Bytes data;
  // True when the reader accepts the bytes it is given.
  std::function<bool(std::span<const std::uint8_t>)> reads;
};

// The combo box gets two items and the toolbar gets the program's buttons, so their counted blocks
// are not empty when the data is cut.
std::vector<Codec> Codecs() {
  ComboBoxData combo;
  combo.item_texts = {"a", "b"};
  combo.item_values = {1, 2};
  ToolbarData toolbar;
  toolbar.buttons = ProgramButtons();
  return {
      {"window", 6, WriteWindowData({}), [](auto d) { return ReadWindowData(d).has_value(); }},
      {"edit box", 2, WriteEditBoxData({}), [](auto d) { return ReadEditBoxData(d).has_value(); }},
      {"label", 2, WriteLabelData({}), [](auto d) { return ReadLabelData(d).has_value(); }},
      {"combo box", 3, WriteComboBoxData(combo),
       [](auto d) { return ReadComboBoxData(d).has_value(); }},
      {"toolbar", 1, WriteToolbarData(toolbar),
       [](auto d) { return ReadToolbarData(d).has_value(); }},
  };
}

TEST(ComponentDataTest, RefusesNewerVersionsAndEveryCut) {
  for (const Codec& codec : Codecs()) {
    SCOPED_TRACE(codec.name);
    EXPECT_EQ(codec.data[0], codec.newest);
    EXPECT_TRUE(codec.reads(codec.data));
    Bytes trailing = codec.data;
    trailing.push_back(0);
    EXPECT_TRUE(codec.reads(trailing)) << "bytes after the last field are ignored";
    for (const std::uint32_t version : {codec.newest + 1, 0xFFFFFFFFu}) {
      Bytes newer = codec.data;
      newer[0] = static_cast<std::uint8_t>(version);
      // The version is the first word, low byte first, so byte 0 holds its low byte and byte 3 its
      // top byte.
      newer[3] = static_cast<std::uint8_t>(version >> 24);
      EXPECT_FALSE(codec.reads(newer)) << version;
    }
    // Every prefix, the empty one included, is refused, so no codec accepts data that ends inside
    // a field.
    for (std::size_t length = 0; length < codec.data.size(); ++length) {
      EXPECT_FALSE(codec.reads(std::span(codec.data).first(length))) << length;
    }
  }
}

TEST(LogFontTest, SixtyBytesInLogFontOrder) {
  // Five words (height, width, escapement, orientation, weight), then eight single bytes from
  // italic to pitch_and_family, with 0x86 as char_set 134. After them comes a 32-byte face name of
  // 4 GBK bytes and 28 zeros, 60 bytes in all.
  const Bytes bytes = Assembler()
                          .U32s({0xFFFFFFF4, 1, 2, 3, 700})
                          .Raw("\x01\x02\x03\x86\x05\x06\x07\x08")
                          .Raw(Gbk("宋体"))
                          .Fill(28, 0)
                          .bytes();
  ASSERT_EQ(bytes.size(), kLogFontSize);
  const auto font = ReadLogFont(bytes);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->height, -12);
  EXPECT_EQ(font->width, 1);
  EXPECT_EQ(font->escapement, 2);
  EXPECT_EQ(font->orientation, 3);
  EXPECT_EQ(font->weight, 700);
  EXPECT_EQ(font->italic, 1);
  EXPECT_EQ(font->underline, 2);
  EXPECT_EQ(font->strike_out, 3);
  EXPECT_EQ(font->char_set, 134);
  EXPECT_EQ(font->out_precision, 5);
  EXPECT_EQ(font->clip_precision, 6);
  EXPECT_EQ(font->quality, 7);
  EXPECT_EQ(font->pitch_and_family, 8);
  EXPECT_EQ(font->FaceName(), Gbk("宋体"));
  EXPECT_EQ(WriteLogFont(*font), bytes);

  // Data one byte short, or empty, is refused.
  EXPECT_FALSE(ReadLogFont(std::span(bytes).first(59)));
  EXPECT_FALSE(ReadLogFont({}));

  // A 40-character name is cut to 31 characters, so the last of the 32 bytes stays a terminator.
  LogFont long_name;
  long_name.SetFaceName(std::string(40, 'x'));
  EXPECT_EQ(long_name.FaceName(), std::string(31, 'x')) << "a terminator always fits";
  // Index 6 still held an x from the long name. The shorter name puts its terminator at index 5,
  // so a zero at index 6 shows the old bytes were wiped.
  long_name.SetFaceName("Arial");
  EXPECT_EQ(long_name.face_name[6], 0) << "the rest is cleared";
}

}  // namespace
}  // namespace quillan::ui
