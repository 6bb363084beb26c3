// ParseFormDescription: from the sections and statements of a description to the records
// of a form resource, with every check that keeps the written resource readable.
#include "ui/resource/form_description.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>

#include "ui/resource/description_fields.h"
#include "ui/resource/description_syntax.h"
#include "ui/resource/log_font.h"

namespace quillan::ui {

namespace {

using description::Section;
using description::Statement;
using description::Value;

// Formats an id as 0x plus eight upper-case hex digits, such as 0x06010000, for messages; the
// 16-byte buffer holds those ten characters and the terminator.
std::string IdText(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// Reports the first error only; everything after it is skipped.
class ErrorSink {
 public:
  explicit ErrorSink(DescriptionError* error, std::string file)
      : error_(error), file_(std::move(file)) {}

  bool ok() const { return ok_; }
  // Returns false so callers can write return sink_.Fail(...). The first message is kept even when
  // later failures arrive.
  bool Fail(int line, std::string message) {
    if (ok_ && error_ != nullptr) *error_ = {file_, line, std::move(message)};
    ok_ = false;
    return false;
  }

 private:
  // May be null, in which case only ok() records the failure.
  DescriptionError* error_;
  std::string file_;
  bool ok_ = true;
};

// Finds the bytes of file("name") blocks.
class FileFinder {
 public:
  explicit FileFinder(const DescriptionSource& source) {
    // The description's own folder is searched first; a path without a folder part means the
    // current folder.
    if (!source.path.empty()) {
      const auto folder = source.path.parent_path();
      folders_.push_back(folder.empty() ? std::filesystem::path(".") : folder);
    }
    // Search folders follow, in the order given.
    folders_.insert(folders_.end(), source.search_folders.begin(), source.search_folders.end());
  }

  // The first folder that holds a regular file with this name wins. If that file is larger than
  // 4294967295 bytes or cannot be read, the load fails without trying later folders.
  std::optional<std::vector<std::uint8_t>> Load(const std::string& name, std::string* error) const {
    for (const auto& folder : folders_) {
      const std::filesystem::path candidate = folder / name;
      std::error_code code;
      // An error while checking the path counts as not found here, and the next folder is tried.
      if (!std::filesystem::is_regular_file(candidate, code)) continue;
      const auto size = std::filesystem::file_size(candidate, code);
      if (code || size > std::numeric_limits<std::uint32_t>::max()) {
        *error = "file \"" + candidate.string() + "\" is too large or cannot be read";
        return std::nullopt;
      }
      std::ifstream in(candidate, std::ios::binary);
      std::vector<std::uint8_t> bytes;
      if (in.is_open()) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      // bad() catches a read failure after opening. An empty file opens and yields an empty block.
      if (!in.is_open() || in.bad()) {
        *error = "cannot read file \"" + candidate.string() + "\"";
        return std::nullopt;
      }
      return bytes;
    }
    *error = "file \"" + name + "\" not found" +
             (folders_.empty() ? std::string(" (no folder to look in)")
                               : " beside the description or in the search folders");
    return std::nullopt;
  }

 private:
  std::vector<std::filesystem::path> folders_;
};

// Range of a field of type T: its signed and unsigned readings, so that both -1 and
// 0xFFFFFFFF name the same 32-bit value.
template <typename T>
constexpr std::int64_t MinimumOf() {
  // For std::uint32_t the range is -2147483648 to 4294967295, and for std::uint8_t it is -128 to
  // 255. An std::int32_t field gets the same range as std::uint32_t.
  return std::numeric_limits<std::make_signed_t<T>>::min();
}
template <typename T>
constexpr std::int64_t MaximumOf() {
  return std::numeric_limits<std::make_unsigned_t<T>>::max();
}

// Converts values into fields. Every conversion reports through the sink and returns
// nothing on error.
class ValueConverter {
 public:
  ValueConverter(ErrorSink& sink, const FileFinder& files) : sink_(sink), files_(files) {}

  // Checks the range from MinimumOf and MaximumOf, then casts, which wraps: -1 into an
  // std::uint32_t gives 0xFFFFFFFF, and 0xFFFFFFFF into an std::int32_t gives -1.
  template <typename T>
  std::optional<T> Integer(const Value& value, std::string_view what) {
    if (value.kind != Value::Kind::kNumber) {
      Fail(value, std::string(what) + " takes a number");
      return std::nullopt;
    }
    if (value.number < MinimumOf<T>() || value.number > MaximumOf<T>()) {
      Fail(value, "number " + std::to_string(value.number) + " is out of range for " +
                      std::string(what) + " (" + std::to_string(sizeof(T) * 8) + " bits)");
      return std::nullopt;
    }
    return static_cast<T>(value.number);
  }

  // true and false map to 1 and 0. Any other number in the uint32 range is stored as written, so 2
  // stays 2.
  std::optional<std::uint32_t> Boolean(const Value& value, std::string_view what) {
    if (value.kind == Value::Kind::kWord && (value.text == "true" || value.text == "false")) {
      return value.text == "true" ? 1 : 0;
    }
    if (value.kind != Value::Kind::kNumber) {
      Fail(value, std::string(what) + " takes true, false or a number");
      return std::nullopt;
    }
    return Integer<std::uint32_t>(value, what);
  }

  // Decodes the literal into GBK bytes. Fields stored zero-terminated refuse an embedded \x00.
  std::optional<std::string> Text(const Value& value, std::string_view what, bool zero_terminated) {
    if (value.kind != Value::Kind::kString) {
      Fail(value, std::string(what) + " takes a quoted text");
      return std::nullopt;
    }
    std::string error;
    auto text = description::DecodeString(value.text, true, &error);
    if (!text) {
      Fail(value, std::string(what) + ": " + error);
      return std::nullopt;
    }
    if (zero_terminated && text->find('\0') != std::string::npos) {
      Fail(value, std::string(what) + " is stored zero-terminated and cannot hold \\x00");
      return std::nullopt;
    }
    return text;
  }

  // hex("..." ...) or file("name").
  std::optional<std::vector<std::uint8_t>> Block(const Value& value, std::string_view what) {
    if (value.kind == Value::Kind::kCall && value.text == "hex") return HexBlock(value, what);
    if (value.kind == Value::Kind::kCall && value.text == "file") return FileBlock(value, what);
    Fail(value, std::string(what) + " takes hex(\"...\") or file(\"name\")");
    return std::nullopt;
  }

  // default, logfont(name = value, ...), or a block.
  std::optional<std::vector<std::uint8_t>> Font(const Value& value, std::string_view what) {
    // default gives an empty block, which the edit box data treats as the default font.
    if (value.kind == Value::Kind::kWord && value.text == "default") {
      return std::vector<std::uint8_t>{};
    }
    // Any value other than default or logfont(...) must be a raw block.
    if (value.kind != Value::Kind::kCall || value.text != "logfont") return Block(value, what);
    // Arguments start from a default LogFont and are applied in order, so a repeated name keeps
    // its last value.
    LogFont font;
    for (std::size_t i = 0; i < value.items.size(); ++i) {
      const std::string& name = value.argument_names[i];
      const Value& argument = value.items[i];
      if (!FontArgument(font, name, argument)) return std::nullopt;
    }
    return WriteLogFont(font);
  }

  std::optional<std::uint32_t> Handler(const Value& value, const Value* routine,
                                       std::string_view what) {
    // none is accepted only without a second value, and routine only with one. kNoHandler stands
    // for no handler.
    if (value.kind == Value::Kind::kWord && value.text == "none" && routine == nullptr) {
      return kNoHandler;
    }
    if (value.kind == Value::Kind::kWord && value.text == "routine" && routine != nullptr) {
      // A numeric routine must lie below kNoHandler, which stands for none. A routine that is not
      // a number falls through to Integer, which reports that it takes a number.
      if (routine->kind == Value::Kind::kNumber &&
          (routine->number < 0 || routine->number >= kNoHandler)) {
        Fail(*routine, "a routine number is 0 to " + std::to_string(kNoHandler - 1) +
                           " ('none' for no handler)");
        return std::nullopt;
      }
      return Integer<std::uint32_t>(*routine, "a routine number");
    }
    Fail(value, std::string(what) + " takes 'routine N' or 'none'");
    return std::nullopt;
  }

  template <typename T>
  std::optional<std::vector<T>> List(const Value& value, std::string_view what, auto convert_item) {
    if (value.kind != Value::Kind::kList) {
      Fail(value, std::string(what) + " takes a [list]");
      return std::nullopt;
    }
    std::vector<T> items;
    for (const Value& item : value.items) {
      auto converted = convert_item(item);
      if (!converted) return std::nullopt;
      items.push_back(std::move(*converted));
    }
    return items;
  }

  bool Fail(const Value& value, std::string message) {
    return sink_.Fail(value.line, std::move(message));
  }

 private:
  // Digits from all string arguments are read as one stream with spaces and tabs ignored, so
  // hex("0A 1" "B") yields 0x0A and 0x1B. pending holds an unmatched high nibble across characters
  // and strings.
  std::optional<std::vector<std::uint8_t>> HexBlock(const Value& value, std::string_view what) {
    std::vector<std::uint8_t> bytes;
    int pending = -1;
    for (std::size_t i = 0; i < value.items.size(); ++i) {
      // Named arguments and arguments that are not strings are refused.
      if (value.items[i].kind != Value::Kind::kString || !value.argument_names[i].empty()) {
        Fail(value, "hex(...) takes quoted hex digits");
        return std::nullopt;
      }
      for (const char c : value.items[i].text) {
        if (c == ' ' || c == '\t') continue;
        const int digit = description::HexDigitValue(c);
        if (digit < 0) {
          Fail(value, std::string(what) + ": '" + c + "' is no hex digit");
          return std::nullopt;
        }
        if (pending < 0) {
          pending = digit;
        } else {
          bytes.push_back(static_cast<std::uint8_t>(pending * 16 + digit));
          pending = -1;
        }
      }
    }
    // A leftover nibble means an odd digit count. hex() with no arguments gives an empty block.
    if (pending >= 0) {
      Fail(value, std::string(what) + ": an odd number of hex digits");
      return std::nullopt;
    }
    return bytes;
  }

  std::optional<std::vector<std::uint8_t>> FileBlock(const Value& value, std::string_view what) {
    if (value.items.size() != 1 || value.items[0].kind != Value::Kind::kString ||
        !value.argument_names[0].empty()) {
      Fail(value, "file(...) takes one quoted file name");
      return std::nullopt;
    }
    std::string error;
    // The file name is decoded without GBK conversion, so it stays UTF-8. Empty names and names
    // holding \x00 are refused.
    const auto name = description::DecodeString(value.items[0].text, false, &error);
    if (!name || name->empty() || name->find('\0') != std::string::npos) {
      Fail(value, std::string(what) + ": bad file name" + (error.empty() ? "" : ": " + error));
      return std::nullopt;
    }
    auto bytes = files_.Load(*name, &error);
    // Load has filled error when it returns nothing, and that nullopt is passed on.
    if (!bytes) Fail(value, std::string(what) + ": " + error);
    return bytes;
  }

  bool FontArgument(LogFont& font, const std::string& name, const Value& argument) {
    if (name == "face") {
      const auto face = Text(argument, "face", true);
      if (!face) return false;
      // The face name must leave room for a terminating zero in face_name, so a length equal to
      // the array size already fails.
      if (face->size() >= font.face_name.size()) {
        return Fail(argument, "face name longer than 31 bytes");
      }
      font.SetFaceName(*face);
      return true;
    }
    // The maps are built on each call and point into this font, so a matching name selects the
    // field to write. Word fields take int32 values; byte fields take -128 to 255 through
    // Integer<std::uint8_t>.
    const std::map<std::string_view, std::int32_t*> words = {{"height", &font.height},
                                                             {"width", &font.width},
                                                             {"escapement", &font.escapement},
                                                             {"orientation", &font.orientation},
                                                             {"weight", &font.weight}};
    const std::map<std::string_view, std::uint8_t*> bytes = {
        {"italic", &font.italic},
        {"underline", &font.underline},
        {"strike_out", &font.strike_out},
        {"charset", &font.char_set},
        {"out_precision", &font.out_precision},
        {"clip_precision", &font.clip_precision},
        {"quality", &font.quality},
        {"pitch_and_family", &font.pitch_and_family}};
    if (const auto word = words.find(name); word != words.end()) {
      const auto number = Integer<std::int32_t>(argument, name);
      if (number) *word->second = *number;
      return number.has_value();
    }
    if (const auto byte = bytes.find(name); byte != bytes.end()) {
      const auto number = Integer<std::uint8_t>(argument, name);
      if (number) *byte->second = *number;
      return number.has_value();
    }
    // An empty name is a positional argument, which logfont does not accept.
    return Fail(argument, name.empty() ? "logfont(...) takes named values (height = -12)"
                                       : "logfont(...) has no '" + name + "'");
  }

  ErrorSink& sink_;
  const FileFinder& files_;
};

// Hands the statements of one section to the field visitors, each key once (event and
// button lines may repeat), and reports what no field took.
class FieldReader {
 public:
  // used_ holds one flag per statement, set when any reader method looks at that statement, so
  // CheckAllUsed can report the rest.
  FieldReader(Section& section, ValueConverter& convert, ErrorSink& sink)
      : section_(section), convert_(convert), sink_(sink), used_(section.statements.size()) {}

  // A presence test only; it marks nothing as used.
  bool Has(std::string_view key) const {
    for (const Statement& statement : section_.statements) {
      if (statement.key == key) return true;
    }
    return false;
  }

  template <typename T>
  void Integer(std::string_view key, T& field) {
    if (const Value* value = Single(key)) Assign(field, convert_.Integer<T>(*value, key));
  }
  // Hex, Id and Colour convert exactly like Integer on an std::uint32_t field.
  void Hex(std::string_view key, std::uint32_t& field) { Integer(key, field); }
  void Id(std::string_view key, std::uint32_t& field) { Integer(key, field); }
  void Colour(std::string_view key, std::uint32_t& field) { Integer(key, field); }
  void Boolean(std::string_view key, std::uint32_t& field) {
    if (const Value* value = Single(key)) Assign(field, convert_.Boolean(*value, key));
  }
  // Takes a number up to 0xFFFF, or a text that decodes to exactly one byte: "*" gives 0x2A. A
  // two-byte GBK character is refused.
  void Character(std::string_view key, std::uint16_t& field) {
    const Value* value = Single(key);
    if (value == nullptr) return;
    if (value->kind == Value::Kind::kNumber) {
      return Assign(field, convert_.Integer<std::uint16_t>(*value, key));
    }
    const auto text = convert_.Text(*value, key, false);
    if (!text) return;
    if (text->size() != 1) {
      convert_.Fail(*value, std::string(key) + " takes one single-byte character or a number");
      return;
    }
    // The byte passes through uint8_t, so a high byte becomes 0x80 to 0xFF rather than a negative
    // char value.
    field = static_cast<std::uint8_t>((*text)[0]);
  }
  void Text(std::string_view key, std::string& field) {
    if (const Value* value = Single(key)) Assign(field, convert_.Text(*value, key, false));
  }
  void ZeroText(std::string_view key, std::string& field) {
    if (const Value* value = Single(key)) Assign(field, convert_.Text(*value, key, true));
  }
  void Block(std::string_view key, std::vector<std::uint8_t>& field) {
    if (const Value* value = Single(key)) Assign(field, convert_.Block(*value, key));
  }
  template <std::size_t N>
  void FixedBlock(std::string_view key, std::array<std::uint8_t, N>& field) {
    const Value* value = Single(key);
    if (value == nullptr) return;
    // Any block form is accepted, but its length must equal N exactly.
    const auto bytes = convert_.Block(*value, key);
    if (!bytes) return;
    if (bytes->size() != N) {
      convert_.Fail(*value, std::string(key) + " holds exactly " + std::to_string(N) +
                                " bytes, not " + std::to_string(bytes->size()));
      return;
    }
    std::copy(bytes->begin(), bytes->end(), field.begin());
  }
  void Font(std::string_view key, std::vector<std::uint8_t>& field) {
    if (const Value* value = Single(key)) Assign(field, convert_.Font(*value, key));
  }
  template <std::size_t N>
  void HexWords(std::string_view key, std::array<std::uint32_t, N>& field) {
    const Value* value = Single(key);
    if (value == nullptr) return;
    // Each word must fit 32 bits, and the list must hold exactly N words.
    const auto words = NumberList(*value, key);
    if (!words) return;
    if (words->size() != N) {
      convert_.Fail(*value, std::string(key) + " holds exactly " + std::to_string(N) +
                                " words, not " + std::to_string(words->size()));
      return;
    }
    std::copy(words->begin(), words->end(), field.begin());
  }
  void IdList(std::string_view key, std::vector<std::uint32_t>& field) {
    if (const Value* value = Single(key)) Assign(field, NumberList(*value, key));
  }
  // Stored like IdList, as a list of uint32 values.
  void IntegerList(std::string_view key, std::vector<std::uint32_t>& field) { IdList(key, field); }
  void TextList(std::string_view key, std::vector<std::string>& field) {
    const Value* value = Single(key);
    if (value == nullptr) return;
    auto texts = convert_.List<std::string>(
        *value, key, [&](const Value& item) { return convert_.Text(item, key, false); });
    // A list whose conversion failed is left alone here: its error is already reported, and Assign
    // skips it.
    if (texts && texts->size() > ComboBoxData::kMaxItemTexts) {
      convert_.Fail(*value, std::string(key) + " holds at most " +
                                std::to_string(ComboBoxData::kMaxItemTexts) + " texts");
      return;
    }
    Assign(field, std::move(texts));
  }
  void Handler(std::string_view key, std::uint32_t& field) {
    // Allows two values so that routine N fits. HandlerRoutine then finds this same statement's
    // second value, because Single has refused any duplicate.
    const Value* value = Single(key, 2);
    if (value == nullptr) return;
    const Value* routine = HandlerRoutine(key);
    Assign(field, convert_.Handler(*value, routine, key));
  }
  void Events(std::vector<EventBinding>& events) {
    // Event lines may repeat and are collected in file order; the loop stops as soon as any error
    // has been reported.
    for (std::size_t i = 0; i < section_.statements.size() && sink_.ok(); ++i) {
      const Statement& statement = section_.statements[i];
      if (statement.key != "event") continue;
      used_[i] = true;
      if (!statement.key_number) {
        sink_.Fail(statement.line, "an event line names its event: event N = routine M");
        return;
      }
      if (statement.values.size() > 2) {
        sink_.Fail(statement.line, "event takes 'routine N' or 'none'");
        return;
      }
      // The event number comes from the key, so it is wrapped in a number Value to reuse the
      // uint32 range check and its message.
      Value event_number;
      event_number.line = statement.line;
      event_number.number = *statement.key_number;
      const auto event = convert_.Integer<std::uint32_t>(event_number, "an event number");
      const Value* routine = statement.values.size() == 2 ? &statement.values[1] : nullptr;
      // Both conversions run before the check below, and the sink keeps whichever error came
      // first.
      const auto handler = convert_.Handler(statement.values[0], routine, "event");
      if (!event || !handler) return;
      events.push_back({*event, *handler});
    }
  }
  void Buttons(std::vector<ToolbarButton>& buttons) {
    for (std::size_t i = 0; i < section_.statements.size() && sink_.ok(); ++i) {
      const Statement& statement = section_.statements[i];
      if (statement.key != "button") continue;
      used_[i] = true;
      // A button line has exactly five values and no number before '='.
      if (statement.key_number || statement.values.size() != 5) {
        sink_.Fail(statement.line,
                   "a button line is: button = IMAGE STATE STYLE \"text\" "
                   "\"tip\" (for example: 3 enabled button \"OK\" \"\")");
        return;
      }
      const auto& values = statement.values;
      const auto image = convert_.Integer<std::int32_t>(values[0], "a button image");
      const auto state = ButtonState(values[1]);
      const auto style = ButtonStyle(values[2]);
      auto text = convert_.Text(values[3], "a button text", true);
      auto tip = convert_.Text(values[4], "a button tip", true);
      // All five conversions run, the sink keeps the first error, and a failed button adds
      // nothing.
      if (!image || !state || !style || !text || !tip) return;
      buttons.push_back({*image, *state, *style, std::move(*text), std::move(*tip)});
    }
  }

  // Reports a statement that no field took.
  void CheckAllUsed(const std::string& where) {
    // Reports only the first unused statement, since the loop stops once the sink has failed.
    for (std::size_t i = 0; i < section_.statements.size() && sink_.ok(); ++i) {
      if (!used_[i]) {
        sink_.Fail(section_.statements[i].line,
                   "unknown key '" + section_.statements[i].key + "' in " + where);
      }
    }
  }

 private:
  // The one value of a key's only statement, or null when the key is absent (or wrong).
  const Value* Single(std::string_view key, std::size_t max_values = 1) {
    // Every statement with the key is marked used, even a duplicate, so an error here is not
    // followed by unknown-key reports. values[0] exists because the parser requires at least one
    // value.
    const Value* found = nullptr;
    int first_line = 0;
    for (std::size_t i = 0; i < section_.statements.size(); ++i) {
      const Statement& statement = section_.statements[i];
      if (statement.key != key) continue;
      used_[i] = true;
      // After any earlier error nothing more is read, so visitors leave fields at their defaults.
      if (!sink_.ok()) return nullptr;
      if (found != nullptr) {
        sink_.Fail(statement.line, "duplicate key '" + statement.key + "' (first on line " +
                                       std::to_string(first_line) + ")");
        return nullptr;
      }
      if (statement.key_number) {
        sink_.Fail(statement.line, "'" + statement.key + "' takes no number before '='");
        return nullptr;
      }
      if (statement.values.size() > max_values) {
        sink_.Fail(statement.line, "'" + statement.key + "' takes one value");
        return nullptr;
      }
      found = &statement.values[0];
      first_line = statement.line;
    }
    return sink_.ok() ? found : nullptr;
  }

  const Value* HandlerRoutine(std::string_view key) const {
    for (const Statement& statement : section_.statements) {
      // Finds the second value of the key's statement, or null when that statement has one value.
      if (statement.key == key && statement.values.size() == 2) return &statement.values[1];
    }
    return nullptr;
  }

  std::optional<std::vector<std::uint32_t>> NumberList(const Value& value, std::string_view key) {
    return convert_.List<std::uint32_t>(
        value, key, [&](const Value& item) { return convert_.Integer<std::uint32_t>(item, key); });
  }

  std::optional<std::uint8_t> ButtonState(const Value& value) {
    if (value.kind == Value::Kind::kNumber) {
      return convert_.Integer<std::uint8_t>(value, "a button state");
    }
    if (value.kind != Value::Kind::kWord) {
      convert_.Fail(value, "a button state is a number or names such as enabled|pressed");
      return std::nullopt;
    }
    std::uint8_t state = 0;
    std::string_view names = value.text;
    while (!names.empty()) {
      // Splits the word at '|', which the tokenizer keeps inside words: enabled|pressed gives
      // enabled, then pressed.
      const std::string_view name = names.substr(0, names.find('|'));
      // Drops the name and its '|', clamped so the last name empties names; a trailing '|'
      // therefore ends the loop without another name.
      names.remove_prefix(std::min(names.size(), name.size() + 1));
      bool known = false;
      // The whole table is scanned, and every entry with a matching name ORs its bit into state.
      for (const auto& [state_name, bit] : description::kButtonStateNames) {
        if (state_name == name) {
          state |= bit;
          known = true;
        }
      }
      if (!known) {
        convert_.Fail(value, "unknown button state '" + std::string(name) + "'");
        return std::nullopt;
      }
    }
    return state;
  }

  std::optional<std::uint8_t> ButtonStyle(const Value& value) {
    if (value.kind == Value::Kind::kNumber) {
      return convert_.Integer<std::uint8_t>(value, "a button style");
    }
    // A named style must be a word matching a table entry exactly.
    for (const auto& [name, style] : description::kButtonStyleNames) {
      if (value.kind == Value::Kind::kWord && value.text == name) return style;
    }
    convert_.Fail(value,
                  "a button style is button, separator, check, check-group, "
                  "drop-down or a number");
    return std::nullopt;
  }

  template <typename T, typename U>
  static void Assign(T& field, std::optional<U> value) {
    if (value) field = std::move(*value);
  }

  Section& section_;
  ValueConverter& convert_;
  ErrorSink& sink_;
  std::vector<bool> used_;
};

// Default-constructs the data, lets the visitor fill it from the statements, then serializes it
// with write.
template <typename Data, typename Visit, typename Write>
std::vector<std::uint8_t> BuildNamedData(FieldReader& fields, Visit visit, Write write) {
  Data data;
  visit(fields, data);
  return write(data);
}

class DescriptionBuilder {
 public:
  DescriptionBuilder(const DescriptionSource& source, DescriptionError* error)
      : sink_(error, source.path.string()), files_(source), convert_(sink_, files_) {}

  // Walks the sections in order. Each [window] starts a new window record, and each following
  // [unit] is added to the latest window. Final checks require every window to have units and to
  // start with a window-class unit.
  std::optional<FormResource> Build(std::string_view text) {
    description::SyntaxError syntax_error;
    auto sections = description::ParseSyntax(text, &syntax_error);
    if (!sections) {
      sink_.Fail(syntax_error.line, syntax_error.message);
      return std::nullopt;
    }
    FormResource resource;
    // window_lines and first_unit_lines run parallel to resource.windows and hold the lines used
    // by the final checks. A window's entry in first_unit_lines stays 0 until it gets its first
    // unit.
    std::vector<int> window_lines;
    std::map<std::uint32_t, int> window_ids;
    std::map<std::uint32_t, int> unit_ids;  // of the current window
    std::vector<int> first_unit_lines;
    for (Section& section : *sections) {
      const auto kind = SectionKind(section);
      if (!kind) return std::nullopt;
      if (*kind == "window") {
        WindowRecord window;
        if (!WindowHeader(section, window.id)) return std::nullopt;
        // Window ids must be unique across the whole description.
        if (const auto [at, added] = window_ids.emplace(window.id, section.line); !added) {
          sink_.Fail(section.line, "duplicate section [window " + IdText(window.id) +
                                       "] (first on line " + std::to_string(at->second) + ")");
          return std::nullopt;
        }
        FieldReader fields(section, convert_, sink_);
        description::VisitWindowSection(fields, window);
        fields.CheckAllUsed("[window]");
        if (!sink_.ok()) return std::nullopt;
        resource.windows.push_back(std::move(window));
        window_lines.push_back(section.line);
        first_unit_lines.push_back(0);
        // Unit ids need only be unique within their window, so the set restarts here.
        unit_ids.clear();
        continue;
      }
      // Any section reaching this point is a unit, since SectionKind accepted only window and
      // unit.
      if (resource.windows.empty()) {
        sink_.Fail(section.line, "a [unit] before the first [window]");
        return std::nullopt;
      }
      WindowRecord& window = resource.windows.back();
      Unit unit;
      if (!UnitSection(section, unit)) return std::nullopt;
      if (const auto [at, added] = unit_ids.emplace(unit.id, section.line); !added) {
        sink_.Fail(section.line, "duplicate unit " + IdText(unit.id) + " in window " +
                                     IdText(window.id) + " (first on line " +
                                     std::to_string(at->second) + ")");
        return std::nullopt;
      }
      if (window.units.empty()) first_unit_lines.back() = section.line;
      window.units.push_back(std::move(unit));
    }
    for (std::size_t i = 0; i < resource.windows.size(); ++i) {
      const WindowRecord& window = resource.windows[i];
      if (window.units.empty()) {
        sink_.Fail(window_lines[i],
                   "window " + IdText(window.id) + " has no units: its window unit must follow");
        return std::nullopt;
      }
      // Unit order matters: the first unit listed must carry the window-unit id class.
      if (!HasClass(window.units[0].id, IdClass::kWindowUnit)) {
        sink_.Fail(first_unit_lines[i],
                   "missing window unit: the first unit of window " + IdText(window.id) +
                       " must be the window itself (an id of class 0, such as 0x06010000)");
        return std::nullopt;
      }
    }
    return resource;
  }

 private:
  // The returned view points into the section's header text, which outlives its use in Build.
  std::optional<std::string_view> SectionKind(const Section& section) {
    if (!section.header.empty() && section.header[0].kind == Value::Kind::kWord &&
        (section.header[0].text == "window" || section.header[0].text == "unit")) {
      return section.header[0].text;
    }
    sink_.Fail(section.line, "unknown section: expected [window ID] or [unit ID TYPE \"name\"]");
    return std::nullopt;
  }

  bool WindowHeader(const Section& section, std::uint32_t& id) {
    if (section.header.size() != 2) {
      return sink_.Fail(section.line, "a window section is [window ID]");
    }
    const auto number = convert_.Integer<std::uint32_t>(section.header[1], "a window id");
    if (number) id = *number;
    return number.has_value();
  }

  bool UnitSection(Section& section, Unit& unit) {
    const auto& header = section.header;
    // The header is unit, id, type and an optional name; without a name, the unit's name stays
    // empty.
    if (header.size() < 3 || header.size() > 4) {
      return sink_.Fail(section.line, "a unit section is [unit ID TYPE \"name\"]");
    }
    const auto id = convert_.Integer<std::uint32_t>(header[1], "a unit id");
    if (!id) return false;
    unit.id = *id;
    std::string name;
    if (header.size() == 4) {
      auto text = convert_.Text(header[3], "a unit name", true);
      if (!text) return false;
      name = std::move(*text);
    }
    const Value& type = header[2];
    // A menu-item type and an id of class 2 must go together; a mismatch in either direction
    // fails.
    const bool menu_item =
        type.kind == Value::Kind::kWord && type.text == description::kMenuItemTypeName;
    if (menu_item != HasClass(unit.id, IdClass::kMenuItem)) {
      return sink_.Fail(section.line, menu_item
                                          ? "a menu-item unit needs an id of class 2 (0x2.......)"
                                          : "unit " + IdText(unit.id) +
                                                " has class 2, a menu item: its type is menu-item");
    }
    FieldReader fields(section, convert_, sink_);
    if (menu_item) {
      MenuItemUnit item;
      item.name = std::move(name);
      description::VisitMenuItemUnit(fields, item);
      fields.CheckAllUsed("a menu-item unit");
      unit.data = std::move(item);
      return sink_.ok();
    }
    ComponentUnit component;
    component.name = std::move(name);
    const auto tag = TypeTag(type);
    if (!tag) return false;
    component.type_tag = *tag;
    description::VisitComponentUnit(fields, component);
    // When a data key is present, or the type has no name, the component data comes whole from
    // data and no named field is read, so named keys are reported as unknown. An unnamed type with
    // no data key keeps its component data as it was.
    const auto type_name = description::TypeName(component.type_tag);
    if (fields.Has("data") || !type_name) {
      fields.Block("data", component.component_data);
      fields.CheckAllUsed(type_name ? "a unit whose component data is given whole by 'data'"
                                    : "a unit of type " + IdText(component.type_tag) +
                                          " (only 'data' describes its component data)");
    } else {
      // Otherwise the named fields build the data for that type.
      component.component_data = NamedData(fields, component.type_tag);
      fields.CheckAllUsed("a " + std::string(*type_name) + " unit");
    }
    unit.data = std::move(component);
    return sink_.ok();
  }

  std::optional<std::uint32_t> TypeTag(const Value& type) {
    // A number gives the tag directly; a word is looked up in kNamedTypes.
    if (type.kind == Value::Kind::kNumber) return convert_.Integer<std::uint32_t>(type, "a type");
    if (type.kind == Value::Kind::kWord) {
      for (const auto& named : description::kNamedTypes) {
        if (named.name == type.text) return named.tag;
      }
    }
    convert_.Fail(type,
                  "unknown unit type: window, edit-box, label, combo-box, toolbar, "
                  "menu-item or a type tag number");
    return std::nullopt;
  }

  // Only reached when TypeName knows the tag. Any tag not matched by the cases is built as toolbar
  // data.
  std::vector<std::uint8_t> NamedData(FieldReader& fields, std::uint32_t tag) {
    using namespace description;
    switch (tag) {
      case kWindowTypeTag:
        return BuildNamedData<WindowData>(fields, VisitWindowData<FieldReader, WindowData>,
                                          WriteWindowData);
      case kEditBoxTypeTag:
        return BuildNamedData<EditBoxData>(fields, VisitEditBoxData<FieldReader, EditBoxData>,
                                           WriteEditBoxData);
      case kLabelTypeTag:
        return BuildNamedData<LabelData>(fields, VisitLabelData<FieldReader, LabelData>,
                                         WriteLabelData);
      case kComboBoxTypeTag:
        return BuildNamedData<ComboBoxData>(fields, VisitComboBoxData<FieldReader, ComboBoxData>,
                                            WriteComboBoxData);
      default:
        return BuildNamedData<ToolbarData>(fields, VisitToolbarData<FieldReader, ToolbarData>,
                                           WriteToolbarData);
    }
  }

  // Members are built in declaration order, and convert_ keeps references to sink_ and files_, so
  // those two must stay declared before it.
  ErrorSink sink_;
  FileFinder files_;
  ValueConverter convert_;
};

}  // namespace

// Gives file:line: message, for example form.txt:12: unknown key 'x' in [window], with
// <description> when no file name is set.
std::string DescriptionError::ToString() const {
  return (file.empty() ? std::string("<description>") : file) + ":" + std::to_string(line) + ": " +
         message;
}

std::optional<FormResource> ParseFormDescription(std::string_view text,
                                                 const DescriptionSource& source,
                                                 DescriptionError* error) {
  // Each call builds a fresh builder, so no sink, file or converter state carries over between
  // descriptions.
  return DescriptionBuilder(source, error).Build(text);
}

}  // namespace quillan::ui
