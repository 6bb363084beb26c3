/*
 * Turns description text into sections in two passes. Tokenizer scans the bytes once into a token
 * vector that ends with one kEnd token. Parser then walks that vector with a single cursor and
 * builds Section, Statement and Value trees. Both passes stop at the first problem and write its
 * line and message through the caller's SyntaxError pointer, which may be null. The remaining
 * functions move between string literal bodies and GBK bytes: DecodeString undoes the escapes that
 * QuoteGbk writes, and both convert unescaped text through the platform charset routines.
 */
#include "ui/resource/description_syntax.h"

#include <cstdio>
#include <utility>

#include "platform/charset.h"

namespace quillan::ui::description {

namespace {

// Deeper nesting than any description needs; keeps hostile input off the stack.
constexpr int kMaxNesting = 32;
// Magnitude limit for number literals, 2 to the 62nd. A literal above it is an error, and negating
// any accepted magnitude stays within int64.
constexpr std::int64_t kMaxMagnitude = std::int64_t{1} << 62;

// One lexical unit. number is set only for kNumber, and line is the 1-based line the token starts
// on.
struct Token {
  enum class Kind { kNumber, kWord, kString, kPunct, kNewline, kEnd };
  Kind kind = Kind::kEnd;
  int line = 0;
  std::int64_t number = 0;
  std::string text;  // word, string body, or the punctuation character
};

bool IsWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// Words may go on with digits, '-' and '|', so edit-box and enabled|pressed each stay one word
// token, and a '-' after a word character never starts a number.
bool IsWordChar(char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '|'; }

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  // Returns every token followed by one kEnd token, or nullopt after reporting the first bad
  // character, string or number.
  std::optional<std::vector<Token>> Run(SyntaxError* error) {
    std::vector<Token> tokens;
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // a byte-order mark some editors write
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // Carriage returns are dropped like blanks, so CRLF text tokenizes like LF text, and each
      // '\n' still yields the kNewline token the parser uses to end statements.
      if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '\n') {
        // The newline token carries the line it ends; then the line count moves on.
        tokens.push_back({Token::Kind::kNewline, line_, 0, {}});
        ++line_;
        ++pos_;
      } else if (c == '"') {
        if (!String(tokens, error)) return std::nullopt;
      } else if ((c >= '0' && c <= '9') || (c == '-' && pos_ + 1 < text_.size() &&
                                            text_[pos_ + 1] >= '0' && text_[pos_ + 1] <= '9')) {
        // A '-' starts a number only when a digit follows it directly, so -5 is one token and a
        // lone '-' falls through to the unexpected-character error.
        if (!Number(tokens, error)) return std::nullopt;
      } else if (IsWordStart(c)) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
        tokens.push_back(
            {Token::Kind::kWord, line_, 0, std::string(text_.substr(start, pos_ - start))});
      } else if (c == '[' || c == ']' || c == '(' || c == ')' || c == '=' || c == ',') {
        tokens.push_back({Token::Kind::kPunct, line_, 0, std::string(1, c)});
        ++pos_;
      } else {
        // Any other byte, including UTF-8 outside a string literal, ends tokenizing with an error.
        return Fail(error, "unexpected character " + Shown(c));
      }
    }
    tokens.push_back({Token::Kind::kEnd, line_, 0, {}});
    return tokens;
  }

 private:
  // Printable ASCII other than space is shown quoted, as in 'x'; anything else is shown as hex, so
  // a tab is shown as 0x09.
  static std::string Shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7F) return std::string("'") + c + "'";
    char text[8];
    std::snprintf(text, sizeof(text), "0x%02X", byte);
    return text;
  }

  // Records the current line with the message; returning nullopt lets Run return the result
  // directly.
  std::nullopt_t Fail(SyntaxError* error, std::string message) const {
    if (error != nullptr) *error = {line_, std::move(message)};
    return std::nullopt;
  }

  // Scans a quoted literal, which must close on its own line. The token keeps the body between the
  // quotes with its escapes still undecoded, for DecodeString.
  bool String(std::vector<Token>& tokens, SyntaxError* error) {
    const std::size_t start = ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
      // A backslash skips the byte after it, so an escaped quote does not close the string. A
      // backslash before a newline or at the end skips only itself, so the newline still ends the
      // scan and the string is reported as unclosed.
      pos_ += (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] != '\n') ? 2 : 1;
    }
    if (pos_ >= text_.size() || text_[pos_] != '"') {
      Fail(error, "string not closed on its line");
      return false;
    }
    tokens.push_back(
        {Token::Kind::kString, line_, 0, std::string(text_.substr(start, pos_ - start))});
    ++pos_;
    return true;
  }

  // Reads an optional '-', an optional 0x or 0X prefix and then digits of that base, building up
  // the magnitude. The token text keeps the literal as written, for messages.
  bool Number(std::vector<Token>& tokens, SyntaxError* error) {
    const std::size_t start = pos_;
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    int base = 10;
    if (pos_ + 1 < text_.size() && text_[pos_] == '0' &&
        (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
      base = 16;
      pos_ += 2;
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    bool too_large = false;
    // digits counts accepted digits. The break leaves the loop before the increment, so the
    // rejected character is not counted.
    for (; pos_ < text_.size(); ++pos_, ++digits) {
      const int digit = HexDigitValue(text_[pos_]);
      if (digit < 0 || digit >= base) break;
      // Tests whether magnitude * base + digit would exceed 2^62 without overflowing. Once
      // too_large is set, later digits are still consumed, so the whole literal appears in the
      // message.
      if (magnitude > (kMaxMagnitude - digit) / base) {
        too_large = true;
      } else {
        magnitude = magnitude * base + digit;
      }
    }
    // Word characters stuck to the number make the whole run a bad number, as with 12px or 0xZ, by
    // zeroing digits. A bare 0x also ends with digits at 0.
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) {
      ++pos_;
      digits = 0;
    }
    const std::string written(text_.substr(start, pos_ - start));
    if (digits == 0) {
      Fail(error, "bad number '" + written + "'");
      return false;
    }
    if (too_large) {
      Fail(error, "number " + written + " is too large");
      return false;
    }
    // The sign applies to the magnitude, so -0x10 yields -16.
    tokens.push_back({Token::Kind::kNumber, line_, negative ? -magnitude : magnitude, written});
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // Blank lines are skipped. A '[' opens a section, and every other line is a statement appended
  // to the latest section.
  std::optional<std::vector<Section>> Run(SyntaxError* error) {
    error_ = error;
    std::vector<Section> sections;
    while (Peek().kind != Token::Kind::kEnd) {
      if (Peek().kind == Token::Kind::kNewline) {
        ++next_;
      } else if (IsPunct(Peek(), '[')) {
        Section section;
        if (!Header(section)) return std::nullopt;
        sections.push_back(std::move(section));
      } else if (sections.empty()) {
        return Fail(Peek().line, "a key before the first [section]");
      } else {
        Statement statement;
        if (!ParseStatement(statement)) return std::nullopt;
        sections.back().statements.push_back(std::move(statement));
      }
    }
    return sections;
  }

 private:
  static bool IsPunct(const Token& token, char c) {
    // Punctuation tokens hold exactly one character, so text[0] is that character.
    return token.kind == Token::Kind::kPunct && token.text[0] == c;
  }
  static bool EndsLine(const Token& token) {
    return token.kind == Token::Kind::kNewline || token.kind == Token::Kind::kEnd;
  }

  const Token& Peek() const { return tokens_[next_]; }
  const Token& Take() { return tokens_[next_++]; }
  void SkipNewlines() {
    while (Peek().kind == Token::Kind::kNewline) ++next_;
  }

  // Only the first failure is written; failed_ keeps any later call from overwriting it.
  std::nullopt_t Fail(int line, std::string message) {
    if (error_ != nullptr && !failed_) *error_ = {line, std::move(message)};
    failed_ = true;
    return std::nullopt;
  }

  // Reads the values between '[' and ']'. Lists inside the header may span lines through Items,
  // but the header's own values may not, and only the line end may follow ']'.
  bool Header(Section& section) {
    section.line = Take().line;
    while (!IsPunct(Peek(), ']')) {
      if (EndsLine(Peek())) {
        Fail(section.line, "section header without its closing ']'");
        return false;
      }
      Value value;
      if (!ParseValue(value, 0)) return false;
      section.header.push_back(std::move(value));
    }
    // Consumes the ']'.
    ++next_;
    if (!EndsLine(Peek())) {
      Fail(Peek().line, "text after the section header");
      return false;
    }
    return true;
  }

  // At least one value is required, so every statement handed to the form builder has a values[0].
  bool ParseStatement(Statement& statement) {
    // Take consumes the first token even when it is no word, so a stray ')' at the start of a line
    // is reported as "expected a key".
    const Token& key = Take();
    statement.line = key.line;
    if (key.kind != Token::Kind::kWord) {
      Fail(key.line, "expected a key");
      return false;
    }
    statement.key = key.text;
    if (Peek().kind == Token::Kind::kNumber) statement.key_number = Take().number;
    if (!IsPunct(Peek(), '=')) {
      Fail(statement.line, "expected '=' after " + statement.key);
      return false;
    }
    ++next_;
    while (!EndsLine(Peek())) {
      Value value;
      if (!ParseValue(value, 0)) return false;
      statement.values.push_back(std::move(value));
    }
    if (statement.values.empty()) {
      Fail(statement.line, "no value for " + statement.key);
      return false;
    }
    return true;
  }

  // depth counts the enclosing lists and calls. Past kMaxNesting the parse fails before recursing
  // further, which bounds recursion on deeply nested input.
  bool ParseValue(Value& value, int depth) {
    if (depth > kMaxNesting) {
      Fail(Peek().line, "lists nested too deeply");
      return false;
    }
    const Token& token = Take();
    value.line = token.line;
    switch (token.kind) {
      case Token::Kind::kNumber:
        value.kind = Value::Kind::kNumber;
        value.number = token.number;
        return true;
      case Token::Kind::kString:
        value.kind = Value::Kind::kString;
        value.text = token.text;
        return true;
      case Token::Kind::kWord:
        value.kind = Value::Kind::kWord;
        value.text = token.text;
        // A word followed by '(' becomes a call named by that word, as in hex(...). A space before
        // '(' changes nothing, since spaces produce no tokens.
        if (IsPunct(Peek(), '(')) {
          ++next_;
          value.kind = Value::Kind::kCall;
          return Items(value, ')', depth);
        }
        return true;
      case Token::Kind::kPunct:
        if (token.text[0] == '[') {
          value.kind = Value::Kind::kList;
          return Items(value, ']', depth);
        }
        Fail(token.line, "unexpected '" + token.text + "'");
        return false;
      // Reached for kNewline and kEnd tokens.
      default:
        Fail(token.line, "unexpected end of line");
        return false;
    }
  }

  // List items or call arguments up to the closing character, across lines; commas
  // between them are optional.
  bool Items(Value& value, char close, int depth) {
    // A call records one argument name per item, empty for a positional argument, so
    // argument_names stays parallel to items. A list leaves argument_names empty.
    const bool call = value.kind == Value::Kind::kCall;
    for (;;) {
      SkipNewlines();
      if (IsPunct(Peek(), close)) {
        ++next_;
        return true;
      }
      if (Peek().kind == Token::Kind::kEnd) {
        Fail(value.line,
             std::string("'") + (call ? '(' : '[') + "' without its closing '" + close + "'");
        return false;
      }
      std::string name;
      // A word followed by '=' names the argument, as in height = -12. next_ + 1 is in range
      // because a word token is never the last token; kEnd is.
      if (call && Peek().kind == Token::Kind::kWord && IsPunct(tokens_[next_ + 1], '=')) {
        name = Take().text;
        ++next_;
        SkipNewlines();
      }
      Value item;
      if (!ParseValue(item, depth + 1)) return false;
      value.items.push_back(std::move(item));
      if (call) value.argument_names.push_back(std::move(name));
      SkipNewlines();
      // A comma after an item is consumed if present, so [1 2], [1, 2] and [1, 2,] all give two
      // items.
      if (IsPunct(Peek(), ',')) ++next_;
    }
  }

  std::vector<Token> tokens_;
  std::size_t next_ = 0;
  SyntaxError* error_ = nullptr;
  bool failed_ = false;
};

bool IsPlainAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// Writes one ASCII byte as it must appear inside a quoted literal: one of the five escapes
// DecodeString understands, the byte itself when it is printable, or \xNN otherwise, so 0x01
// becomes \x01.
void AppendQuotedAscii(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (IsPlainAscii(byte)) {
    out += static_cast<char>(byte);
  } else {
    char text[8];
    std::snprintf(text, sizeof(text), "\\x%02X", byte);
    out += text;
  }
}

// The UTF-8 form of GBK bytes when it converts back to the same bytes.
std::optional<std::string> CleanText(std::string_view gbk) {
  // Fails on bytes that are not valid GBK, and also when the round trip changes them, so QuoteGbk
  // prints only text that decodes back to the original bytes.
  auto decoded = platform::GbkToUtf8(gbk);
  if (!decoded.valid) return std::nullopt;
  const auto back = platform::Utf8ToGbk(decoded.utf8);
  if (!back || *back != gbk) return std::nullopt;
  return std::move(decoded.utf8);
}

// Names the first character of a UTF-8 run that GBK cannot hold, for the error message.
std::string FirstUnconvertible(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    // Sequence length from the lead byte: below 0x80 one byte, 0xE0 to 0xEF three, 0xF0 and up
    // four, all others two. For example, 0xE4 gives 3.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view character = utf8.substr(pos, length);
    if (!platform::Utf8ToGbk(character)) {
      // A cut-off sequence, or a lead byte outside 0xC2 to 0xF4, is reported as invalid UTF-8
      // rather than quoted.
      if (character.size() < length || lead < 0xC2 || lead > 0xF4) return "invalid UTF-8";
      return "'" + std::string(character) + "'";
    }
    pos += length;
  }
  // Reached when every character converts on its own but the run as a whole did not.
  return "a character";
}

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Tokenizing must succeed before parsing starts; both stages report through the same error
// pointer.
std::optional<std::vector<Section>> ParseSyntax(std::string_view text, SyntaxError* error) {
  auto tokens = Tokenizer(text).Run(error);
  if (!tokens) return std::nullopt;
  return Parser(std::move(*tokens)).Run(error);
}

std::optional<std::string> DecodeString(std::string_view body, bool to_gbk, std::string* error) {
  std::string out;
  std::string run;  // UTF-8 characters waiting for conversion
  // Converts the pending run of unescaped bytes and appends it. Escaped output never passes
  // through conversion, so \x bytes land in out unchanged.
  const auto flush = [&] {
    if (run.empty()) return true;
    if (!to_gbk) {
      out += run;
    } else if (const auto gbk = platform::Utf8ToGbk(run)) {
      out += *gbk;
    } else {
      if (error != nullptr) *error = FirstUnconvertible(run) + " cannot be written in GBK";
      return false;
    }
    run.clear();
    return true;
  };
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\') {
      run += body[i];
      continue;
    }
    // The run is flushed before each escape so the output keeps its order. For example, a\x81b
    // gives a converted, then the raw byte 0x81, then b converted.
    if (!flush()) return std::nullopt;
    // A backslash at the very end reads as '\0' and ends in the unknown-escape error.
    const char escape = i + 1 < body.size() ? body[++i] : '\0';
    switch (escape) {
      case '"':
      case '\\':
        out += escape;
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        const int high = i + 1 < body.size() ? HexDigitValue(body[i + 1]) : -1;
        const int low = i + 2 < body.size() ? HexDigitValue(body[i + 2]) : -1;
        if (high < 0 || low < 0) {
          if (error != nullptr) *error = "\\x needs two hex digits";
          return std::nullopt;
        }
        // Two hex digits form one byte: \x4F is 4 * 16 + 15 = 79. i then skips both digits.
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        if (error != nullptr) *error = "unknown escape in a string";
        return std::nullopt;
    }
  }
  if (!flush()) return std::nullopt;
  return out;
}

std::string QuoteGbk(std::string_view gbk) {
  std::string out = "\"";
  // Most texts convert as a whole; character by character is for those that hold bytes
  // which are no GBK character.
  if (const auto whole = CleanText(gbk)) {
    for (const char c : *whole) {
      const auto byte = static_cast<unsigned char>(c);
      // In the UTF-8 form, bytes of multibyte characters go out as they are; only ASCII needs
      // quoting.
      if (byte >= 0x80) {
        out += c;
      } else {
        AppendQuotedAscii(out, byte);
      }
    }
    return out + "\"";
  }
  for (std::size_t i = 0; i < gbk.size();) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (byte < 0x80) {
      AppendQuotedAscii(out, byte);
      ++i;
      continue;
    }
    // A lead byte from 0x81 to 0xFE with a byte after it is tried as a two-byte character. Any
    // other high byte, such as 0xFF, is tried on its own.
    const std::size_t length = (byte >= 0x81 && byte <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
    if (const auto character = CleanText(gbk.substr(i, length))) {
      out += *character;
      i += length;
    } else {
      char text[8];
      std::snprintf(text, sizeof(text), "\\x%02X", byte);
      out += text;
      ++i;
    }
  }
  return out + "\"";
}

}  // namespace quillan::ui::description
