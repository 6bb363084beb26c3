// The syntax of form descriptions, below their meaning: UTF-8 lines of `key = values`
// grouped under `[...]` section headers, `#` comments, and values that are numbers
// (decimal, 0x hex, negative), words, quoted strings, `[...]` lists and `name(...)` calls
// with optionally named arguments. Lists and calls may span lines. Also the quoting of GBK
// texts as string literals and back, shared by the description's printer and builder.
#ifndef QUILLAN_UI_RESOURCE_DESCRIPTION_SYNTAX_H_
#define QUILLAN_UI_RESOURCE_DESCRIPTION_SYNTAX_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::ui::description {

struct Value {
  enum class Kind { kNumber, kWord, kString, kList, kCall };
  Kind kind = Kind::kNumber;
  int line = 0;
  std::int64_t number = 0;
  // A word, a call's name, or a string literal's body as written (escapes not decoded).
  std::string text;
  std::vector<Value> items;  // list items or call arguments
  // Per call argument: its name, or empty for a positional argument.
  std::vector<std::string> argument_names;
};

// `key = values` or `key NUMBER = values` (for example `event 0 = routine 0`).
struct Statement {
  int line = 0;
  std::string key;
  std::optional<std::int64_t> key_number;
  std::vector<Value> values;
};

struct Section {
  int line = 0;
  std::vector<Value> header;  // the values between the brackets
  std::vector<Statement> statements;
};

struct SyntaxError {
  int line = 0;
  std::string message;
};

// The value of a hex digit, or -1.
int HexDigitValue(char c);

// Splits a description into its sections. Only comments and blank lines may precede the
// first section.
std::optional<std::vector<Section>> ParseSyntax(std::string_view text, SyntaxError* error);

// Decodes a string literal's body: escapes \" \\ \n \r \t and \xNN (one raw byte, taken
// as is). With to_gbk the other characters are converted from UTF-8 to GBK, and a
// character that GBK cannot hold is an error; without, they are kept as UTF-8 bytes.
std::optional<std::string> DecodeString(std::string_view body, bool to_gbk, std::string* error);

// A quoted literal of GBK bytes that DecodeString(..., to_gbk = true) turns back into the
// same bytes: characters as UTF-8, anything that is not a GBK character that converts
// back unchanged as \xNN.
std::string QuoteGbk(std::string_view gbk);

}  // namespace quillan::ui::description

#endif  // QUILLAN_UI_RESOURCE_DESCRIPTION_SYNTAX_H_
