// PrintFormDescription: every field of every record, in the order the builder reads them,
// so that the print builds back into the same bytes.
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "ui/resource/description_fields.h"
#include "ui/resource/description_syntax.h"
#include "ui/resource/form_description.h"
#include "ui/resource/log_font.h"

namespace quillan::ui {

namespace {

using description::QuoteGbk;

constexpr std::size_t kHexBytesPerLine = 32;
constexpr std::size_t kNumbersPerLine = 16;

// The longest format used, "0x%08X", needs 10 characters and a terminator, which fit the 16-byte
// buffer.
std::string Format(const char* format, std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// Always eight hex digits, e.g. 42 is written 0x0000002A.
std::string IdText(std::uint32_t value) { return Format("0x%08X", value); }
// Zero is a bare 0; other values have no padding, e.g. 42 is written 0x2A.
std::string HexText(std::uint32_t value) { return value == 0 ? "0" : Format("0x%X", value); }
// A value within 24 bits keeps six digits, e.g. 0x808080; a larger one such as kButtonFaceColour
// is written with eight, 0xFF000000.
std::string ColourText(std::uint32_t value) {
  return Format(value <= 0xFFFFFF ? "0x%06X" : "0x%08X", value);
}
std::string HandlerText(std::uint32_t handler) {
  return handler == kNoHandler ? "none" : "routine " + std::to_string(handler);
}

// Up to 32 bytes give hex("...") on one line and an empty block gives hex(""); 40 bytes give two
// indented lines of 32 and 8 bytes.
std::string HexBlockText(std::span<const std::uint8_t> bytes) {
  const auto line = [&](std::size_t start) {
    std::string text = "\"";
    for (std::size_t i = start; i < bytes.size() && i < start + kHexBytesPerLine; ++i) {
      text += Format("%02X", bytes[i]);
    }
    return text + "\"";
  };
  if (bytes.size() <= kHexBytesPerLine) return "hex(" + line(0) + ")";
  std::string text = "hex(\n";
  for (std::size_t start = 0; start < bytes.size(); start += kHexBytesPerLine) {
    text += "  " + line(start) + "\n";
  }
  return text + ")";
}

// The readable form of a font block, when it gives back the same bytes.
std::optional<std::string> LogFontText(std::span<const std::uint8_t> block) {
  const auto font = ReadLogFont(block);
  if (!font) return std::nullopt;
  LogFont rebuilt = *font;
  rebuilt.SetFaceName(font->FaceName());
  // Setting the face name from the one read and comparing tests that the face round-trips; if it
  // does not, nullopt makes Font write the block as hex so no bytes are lost.
  if (rebuilt != *font) return std::nullopt;
  std::string arguments;
  const auto add = [&](const char* name, std::int64_t value) {
    // Zero fields are left out, so the print relies on a missing argument meaning zero; a font
    // whose fields are all zero and whose face is empty prints as logfont().
    if (value == 0) return;
    if (!arguments.empty()) arguments += ", ";
    arguments += std::string(name) + " = " + std::to_string(value);
  };
  add("height", font->height);
  add("width", font->width);
  add("escapement", font->escapement);
  add("orientation", font->orientation);
  add("weight", font->weight);
  add("italic", font->italic);
  add("underline", font->underline);
  add("strike_out", font->strike_out);
  add("charset", font->char_set);
  add("out_precision", font->out_precision);
  add("clip_precision", font->clip_precision);
  add("quality", font->quality);
  add("pitch_and_family", font->pitch_and_family);
  if (!font->FaceName().empty()) {
    if (!arguments.empty()) arguments += ", ";
    arguments += "face = " + QuoteGbk(font->FaceName());
  }
  return "logfont(" + arguments + ")";
}

std::string ButtonStateText(std::uint8_t state) {
  // Zero is written as 0; otherwise the names of the set bits are joined by | in table order, e.g.
  // 0x05 gives checked|enabled, and all eight bits have a name.
  if (state == 0) return "0";
  std::string text;
  for (const auto& [name, bit] : description::kButtonStateNames) {
    if ((state & bit) == 0) continue;
    if (!text.empty()) text += "|";
    text += name;
  }
  return text;
}

std::string ButtonStyleText(std::uint8_t style) {
  for (const auto& [name, value] : description::kButtonStyleNames) {
    if (value == style) return std::string(name);
  }
  // A style byte that matches no named value is written in decimal.
  return std::to_string(style);
}

// Visitor passed to the Visit functions; it appends one "key = value" line per field to a string
// it holds by reference, so that string must outlive it.
class FieldPrinter {
 public:
  explicit FieldPrinter(std::string& out) : out_(out) {}

  template <typename T>
  void Integer(std::string_view key, const T& value) {
    Line(key, std::to_string(value));
  }
  void Hex(std::string_view key, std::uint32_t value) { Line(key, HexText(value)); }
  void Id(std::string_view key, std::uint32_t value) {
    Line(key, value == 0 ? "0" : IdText(value));
  }
  void Colour(std::string_view key, std::uint32_t value) { Line(key, ColourText(value)); }
  void Boolean(std::string_view key, std::uint32_t value) {
    Line(key, value == 0 ? "false" : value == 1 ? "true" : std::to_string(value));
  }
  void Character(std::string_view key, std::uint16_t value) {
    Line(key, value >= 0x20 && value < 0x7F ? QuoteGbk(std::string(1, static_cast<char>(value)))
                                            : std::to_string(value));
  }
  void Text(std::string_view key, const std::string& value) { Line(key, QuoteGbk(value)); }
  void ZeroText(std::string_view key, const std::string& value) { Text(key, value); }
  void Block(std::string_view key, std::span<const std::uint8_t> value) {
    Line(key, HexBlockText(value));
  }
  void FixedBlock(std::string_view key, std::span<const std::uint8_t> value) { Block(key, value); }
  void Font(std::string_view key, std::span<const std::uint8_t> value) {
    // An empty font block means the default font, so there is nothing to decode.
    if (value.empty()) return Line(key, "default");
    const auto font = LogFontText(value);
    Line(key, font ? *font : HexBlockText(value));
  }
  template <std::size_t N>
  void HexWords(std::string_view key, const std::array<std::uint32_t, N>& words) {
    std::string text;
    // Words are joined by ", " inside brackets, e.g. [0, 0x10].
    for (const std::uint32_t word : words) text += (text.empty() ? "" : ", ") + HexText(word);
    Line(key, "[" + text + "]");
  }
  void IdList(std::string_view key, const std::vector<std::uint32_t>& ids) {
    NumberList(key, ids, [](std::uint32_t id) { return id == 0 ? "0" : IdText(id); });
  }
  void IntegerList(std::string_view key, const std::vector<std::uint32_t>& values) {
    NumberList(key, values, [](std::uint32_t value) { return std::to_string(value); });
  }
  void TextList(std::string_view key, const std::vector<std::string>& texts) {
    if (texts.empty()) return Line(key, "[]");
    std::string text = "[\n";
    for (const std::string& item : texts) text += "  " + QuoteGbk(item) + ",\n";
    Line(key, text + "]");
  }
  void Events(const std::vector<EventBinding>& events) {
    for (const EventBinding& binding : events) {
      // The key carries the event number, e.g. "event 3 = routine 7".
      Line("event " + std::to_string(binding.event), HandlerText(binding.handler));
    }
  }
  void Handler(std::string_view key, std::uint32_t handler) { Line(key, HandlerText(handler)); }
  void Buttons(const std::vector<ToolbarButton>& buttons) {
    for (const ToolbarButton& button : buttons) {
      Line("button", std::to_string(button.image) + " " + ButtonStateText(button.state) + " " +
                         ButtonStyleText(button.style) + " " + QuoteGbk(button.text) + " " +
                         QuoteGbk(button.tip));
    }
  }

  void Comment(std::string_view text) {
    out_ += "# ";
    out_ += text;
    out_ += '\n';
  }

 private:
  void Line(std::string_view key, const std::string& value) {
    out_ += key;
    out_ += " = ";
    out_ += value;
    out_ += '\n';
  }

  template <typename Format>
  void NumberList(std::string_view key, const std::vector<std::uint32_t>& values, Format format) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
      // A line break and indent come after every sixteenth number: 20 values give 16 on the first
      // line and 4 on the second.
      if (i > 0) text += (i % kNumbersPerLine == 0) ? ",\n  " : ", ";
      text += format(values[i]);
    }
    Line(key, text + "]");
  }

  std::string& out_;
};

// Prints the component data field by field when its type's codec reads it and writes back
// the same bytes; false leaves it to be printed as bytes.
template <typename Data, typename Read, typename Write, typename Visit>
bool PrintNamedData(FieldPrinter& printer, std::span<const std::uint8_t> bytes, Read read,
                    Write write, Visit visit) {
  const std::optional<Data> data = read(bytes);
  // Read and then written, the data must equal the input byte for byte; otherwise the caller
  // prints the raw bytes, so a print never drops bytes that a reader ignores.
  if (!data || write(*data) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
    return false;
  }
  // The comment line is written only after the round trip has passed, so a failed attempt leaves
  // nothing in the output.
  printer.Comment("component data");
  visit(printer, *data);
  return true;
}

// Picks the codec and visitor for the type tag; false for any tag not handled here, and for data
// whose round trip fails.
bool PrintComponentData(FieldPrinter& printer, std::uint32_t tag,
                        std::span<const std::uint8_t> bytes) {
  using namespace description;
  switch (tag) {
    case kWindowTypeTag:
      return PrintNamedData<WindowData>(printer, bytes, ReadWindowData, WriteWindowData,
                                        VisitWindowData<FieldPrinter, const WindowData>);
    case kEditBoxTypeTag:
      return PrintNamedData<EditBoxData>(printer, bytes, ReadEditBoxData, WriteEditBoxData,
                                         VisitEditBoxData<FieldPrinter, const EditBoxData>);
    case kLabelTypeTag:
      return PrintNamedData<LabelData>(printer, bytes, ReadLabelData, WriteLabelData,
                                       VisitLabelData<FieldPrinter, const LabelData>);
    case kComboBoxTypeTag:
      return PrintNamedData<ComboBoxData>(printer, bytes, ReadComboBoxData, WriteComboBoxData,
                                          VisitComboBoxData<FieldPrinter, const ComboBoxData>);
    case kToolbarTypeTag:
      return PrintNamedData<ToolbarData>(printer, bytes, ReadToolbarData, WriteToolbarData,
                                         VisitToolbarData<FieldPrinter, const ToolbarData>);
    default:
      return false;
  }
}

void PrintUnit(std::string& out, const Unit& unit) {
  FieldPrinter printer(out);
  // Menu items are handled first: they have no component data, and their header always carries the
  // menu-item type name.
  if (const MenuItemUnit* item = unit.menu_item()) {
    out += "\n[unit " + IdText(unit.id) + " " + std::string(description::kMenuItemTypeName) + " " +
           QuoteGbk(item->name) + "]\n";
    description::VisitMenuItemUnit(printer, *item);
    return;
  }
  // Every unit that is not a menu item is taken to hold a component.
  const ComponentUnit& component = *unit.component();
  const auto type_name = description::TypeName(component.type_tag);
  // A tag without a name is written as eight-digit hex in the name's place.
  out += "\n[unit " + IdText(unit.id) + " " +
         (type_name ? std::string(*type_name) : IdText(component.type_tag)) + " " +
         QuoteGbk(component.name) + "]\n";
  description::VisitComponentUnit(printer, component);
  // When field-by-field printing is refused, the whole component data is written as one hex block,
  // with a comment that tells a known type's failed round trip apart from an unknown type.
  if (!PrintComponentData(printer, component.type_tag, component.component_data)) {
    printer.Comment(type_name ? "component data that the " + std::string(*type_name) +
                                    " fields cannot give back byte for byte"
                              : "component data");
    printer.Block("data", component.component_data);
  }
}

}  // namespace

std::string PrintFormDescription(const FormResource& resource) {
  std::string out =
      "# Form resource description. Every field is written; texts are UTF-8 here and GBK\n"
      "# in the resource.\n";
  // Each window's section header comes first, then its own fields, then its units in stored order,
  // each under its own unit header.
  for (const WindowRecord& window : resource.windows) {
    out += "\n[window " + IdText(window.id) + "]\n";
    FieldPrinter printer(out);
    description::VisitWindowSection(printer, window);
    for (const Unit& unit : window.units) PrintUnit(out, unit);
  }
  return out;
}

}  // namespace quillan::ui
