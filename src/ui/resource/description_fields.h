// The fields of each record as a form description names them, listed once for both the
// description's printer and its builder. A visitor gets each field with its key and the
// way it is written (decimal, hex, colour, boolean, text, block, ...); Data may be const
// for the printer.
#ifndef QUILLAN_UI_RESOURCE_DESCRIPTION_FIELDS_H_
#define QUILLAN_UI_RESOURCE_DESCRIPTION_FIELDS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/resource/combo_box_data.h"
#include "ui/resource/edit_box_data.h"
#include "ui/resource/form_resource.h"
#include "ui/resource/label_data.h"
#include "ui/resource/toolbar_data.h"
#include "ui/resource/window_data.h"

namespace quillan::ui::description {

// Pairs the type name a description writes with the component type tag it stands for.
struct NamedType {
  std::string_view name;
  std::uint32_t tag;
};
// TypeName searches this table; a tag missing from it has no name, and the printer writes that tag
// as eight-digit hex in the section header instead.
inline constexpr std::array<NamedType, 5> kNamedTypes{{{"window", kWindowTypeTag},
                                                       {"edit-box", kEditBoxTypeTag},
                                                       {"label", kLabelTypeTag},
                                                       {"combo-box", kComboBoxTypeTag},
                                                       {"toolbar", kToolbarTypeTag}}};
// Menu items are not in kNamedTypes: the printer tests for a menu item before any tag lookup and
// always writes this name in its header.
inline constexpr std::string_view kMenuItemTypeName = "menu-item";

// Linear search where the first matching entry wins; nullopt for any tag not in the table.
inline std::optional<std::string_view> TypeName(std::uint32_t tag) {
  for (const NamedType& type : kNamedTypes) {
    if (type.tag == tag) return type.name;
  }
  return std::nullopt;
}

// One named byte value: the state table treats it as a single bit, the style table as a whole
// value.
struct NamedBit {
  std::string_view name;
  std::uint8_t bit;
};
// The stored button state bits, the common control's names.
inline constexpr std::array<NamedBit, 8> kButtonStateNames{{{"checked", 0x01},
                                                            {"pressed", 0x02},
                                                            {"enabled", 0x04},
                                                            {"hidden", 0x08},
                                                            {"indeterminate", 0x10},
                                                            {"wrap", 0x20},
                                                            {"ellipses", 0x40},
                                                            {"marked", 0x80}}};
// Styles are matched as whole values, not bits: the printer writes the first name equal to the
// style byte, or the byte in decimal when none is equal.
inline constexpr std::array<NamedBit, 5> kButtonStyleNames{{{"button", kButtonStyleButton},
                                                            {"separator", kButtonStyleSeparator},
                                                            {"check", kButtonStyleCheck},
                                                            {"check-group", kButtonStyleCheckGroup},
                                                            {"drop-down", kButtonStyleDropDown}}};

// Each Visit function lists a record's fields once, in the order the printer writes them, so
// reordering, renaming or dropping a call changes the description text; the printer instantiates
// it with const Data.
template <typename Visitor, typename Data>
void VisitWindowSection(Visitor& v, Data& window) {
  // The first argument is the key written in the description, and the visitor method chosen
  // decides how the value is written, here short hex.
  v.Hex("table_slot", window.table_slot);
  v.Hex("designer_word_1", window.designer_word_1);
  v.Hex("designer_word_2", window.designer_word_2);
  v.Text("text_1", window.text_1);
  v.Text("text_2", window.text_2);
}

// The unit fields besides id, type and name (which the section header carries).
template <typename Visitor, typename Data>
void VisitComponentUnit(Visitor& v, Data& unit) {
  // Id writes 0 as a bare 0 and any other value as eight hex digits, while Hex writes no padding.
  v.Id("origin_unit", unit.origin_unit);
  // HexWords writes the fixed array as a bracketed, comma-separated list of hex words.
  v.HexWords("reserved", unit.reserved);
  // ZeroText is written the same way as Text by the printer, as a quoted text.
  v.ZeroText("second_text", unit.second_text);
  v.Hex("object_slot", unit.object_slot);
  v.Integer("left", unit.left);
  v.Integer("top", unit.top);
  v.Integer("width", unit.width);
  v.Integer("height", unit.height);
  v.Hex("cursor_slot", unit.cursor_slot);
  v.Id("container", unit.container);
  // The key is "pages" although the member is page_list; the key is what the description holds.
  v.IdList("pages", unit.page_list);
  v.Block("mouse_pointer", unit.mouse_pointer);
  v.ZeroText("tag", unit.tag);
  v.Hex("reserved_word", unit.reserved_word);
  v.Hex("flags", unit.flags);
  v.Integer("ordinal", unit.ordinal);
  // Events takes no key: the printer writes one line per binding, keyed by "event" and the event
  // number.
  v.Events(unit.events);
  // FixedBlock is a separate method from Block, although the printer writes both as hex.
  v.FixedBlock("reserved_bytes", unit.reserved_bytes);
}

// Unlike a component unit, whose type is given in the section header, a menu item visits its own
// type_tag as a field.
template <typename Visitor, typename Data>
void VisitMenuItemUnit(Visitor& v, Data& item) {
  v.Hex("type_tag", item.type_tag);
  v.Id("origin_unit", item.origin_unit);
  v.HexWords("reserved", item.reserved);
  v.ZeroText("second_text", item.second_text);
  v.HexWords("item_words", item.item_words);
  v.Hex("flags", item.flags);
  v.ZeroText("caption", item.caption);
  // The printer writes kNoHandler as "none" and any other handler as "routine" followed by its
  // number.
  v.Handler("handler", item.handler);
}

template <typename Visitor, typename Data>
void VisitWindowData(Visitor& v, Data& window) {
  v.Integer("border", window.border);
  v.Integer("property14", window.property14);
  v.Colour("background_colour", window.background_colour);
  // Boolean writes 0 as false, 1 as true and any other stored value as its number, so an odd value
  // still appears in the print.
  v.Boolean("minimise_button", window.minimise_button);
  v.Boolean("maximise_button", window.maximise_button);
  v.Boolean("control_box", window.control_box);
  v.Integer("start_position", window.start_position);
  v.Boolean("close_allowed", window.close_allowed);
  v.Integer("picture_mode", window.picture_mode);
  v.Boolean("enter_moves_focus", window.enter_moves_focus);
  v.Boolean("escape_closes", window.escape_closes);
  v.Boolean("help_key", window.help_key);
  v.Integer("help_context", window.help_context);
  v.Boolean("own_taskbar_button", window.own_taskbar_button);
  v.Boolean("drag_anywhere", window.drag_anywhere);
  v.Integer("property28", window.property28);
  v.Boolean("always_on_top", window.always_on_top);
  v.Boolean("property30", window.property30);
  v.Text("property31", window.property31);
  // Blocks are written as hex text: on one line up to 32 bytes, otherwise as one quoted line per
  // 32 bytes.
  v.Block("background_picture", window.background_picture);
  v.Block("icon", window.icon);
  v.Block("data_block", window.data_block);
  v.Text("caption", window.caption);
  v.Text("help_file", window.help_file);
}

template <typename Visitor, typename Data>
void VisitEditBoxData(Visitor& v, Data& edit_box) {
  v.Integer("border", edit_box.border);
  v.Colour("text_colour", edit_box.text_colour);
  v.Colour("background_colour", edit_box.background_colour);
  v.Boolean("hide_selection", edit_box.hide_selection);
  v.Integer("max_length", edit_box.max_length);
  v.Boolean("multi_line", edit_box.multi_line);
  v.Integer("scroll_bars", edit_box.scroll_bars);
  v.Integer("alignment", edit_box.alignment);
  v.Integer("input_mode", edit_box.input_mode);
  // Character writes a printable ASCII code (0x20 to 0x7E) as a quoted one-character text and any
  // other code, 0 included, as its decimal number.
  v.Character("password_char", edit_box.password_char);
  v.Integer("letter_case", edit_box.letter_case);
  v.Integer("spin_button", edit_box.spin_button);
  v.Integer("spin_min", edit_box.spin_min);
  v.Integer("spin_max", edit_box.spin_max);
  v.Integer("selection_start", edit_box.selection_start);
  v.Integer("selection_length", edit_box.selection_length);
  // Font writes an empty block as "default", a block that decodes and re-encodes to the same bytes
  // as logfont(...), and any other block as hex.
  v.Font("font", edit_box.font);
  v.Text("content", edit_box.content);
  v.Text("property27", edit_box.property27);
  v.Text("property28", edit_box.property28);
}

template <typename Visitor, typename Data>
void VisitLabelData(Visitor& v, Data& label) {
  v.Integer("property9", label.property9);
  v.Integer("property10", label.property10);
  v.Integer("border_style", label.border_style);
  v.Colour("property12", label.property12);
  v.Colour("property13", label.property13);
  v.Colour("property14", label.property14);
  v.Colour("text_colour", label.text_colour);
  v.Colour("background_colour", label.background_colour);
  v.Integer("property19", label.property19);
  v.Integer("property20", label.property20);
  v.Colour("property21", label.property21);
  v.Colour("property22", label.property22);
  v.Colour("property23", label.property23);
  v.Integer("property24", label.property24);
  v.Boolean("property25", label.property25);
  v.Integer("property26", label.property26);
  v.Font("font", label.font);
  v.Block("picture", label.picture);
  v.Text("caption", label.caption);
  v.Text("property27", label.property27);
  v.Text("property28", label.property28);
}

template <typename Visitor, typename Data>
void VisitComboBoxData(Visitor& v, Data& combo_box) {
  v.Integer("kind", combo_box.kind);
  v.Integer("max_length", combo_box.max_length);
  v.Integer("selection_start", combo_box.selection_start);
  v.Integer("selection_length", combo_box.selection_length);
  // property14 and property24 hold 32-bit values but are visited as Boolean, so a value other than
  // 0 or 1 is written as its number.
  v.Boolean("property14", combo_box.property14);
  v.Integer("property15", combo_box.property15);
  v.Colour("text_colour", combo_box.text_colour);
  v.Colour("background_colour", combo_box.background_colour);
  v.Integer("current_selection", combo_box.current_selection);
  v.Font("font", combo_box.font);
  // IntegerList writes the values as unsigned decimals, sixteen to a line.
  v.IntegerList("item_values", combo_box.item_values);
  v.Text("content", combo_box.content);
  // TextList writes one quoted text per line, each followed by a comma, or [] for an empty list.
  v.TextList("item_texts", combo_box.item_texts);
  v.Text("property22", combo_box.property22);
  v.Text("property23", combo_box.property23);
  v.Boolean("property24", combo_box.property24);
}

template <typename Visitor, typename Data>
void VisitToolbarData(Visitor& v, Data& toolbar) {
  v.Colour("background_colour", toolbar.background_colour);
  v.Integer("alignment", toolbar.alignment);
  v.Boolean("flat", toolbar.flat);
  v.Boolean("divider", toolbar.divider);
  v.Boolean("list_style", toolbar.list_style);
  v.Boolean("wrappable", toolbar.wrappable);
  v.Integer("indent", toolbar.indent);
  v.Font("font", toolbar.font);
  v.Block("image_list", toolbar.image_list);
  v.Block("hot_image_list", toolbar.hot_image_list);
  v.Block("disabled_image_list", toolbar.disabled_image_list);
  // Buttons has no key: each button becomes one "button" line holding its image number, state
  // bits, style, text and tip.
  v.Buttons(toolbar.buttons);
}

}  // namespace quillan::ui::description

#endif  // QUILLAN_UI_RESOURCE_DESCRIPTION_FIELDS_H_
