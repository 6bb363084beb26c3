// Build-time tool: copies a UTF-8 C++ source file, writing every non-ASCII character inside
// a string or character literal as the \x escapes of its GBK (code page 936) bytes. Sources
// stay readable UTF-8, and the compiled texts are the GBK bytes the runtime works in,
// whatever execution character set the compiler supports.
//
//   gbk_literals INPUT OUTPUT
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// GBK bytes of a run of UTF-8 bytes; false when GBK cannot hold it.
bool ToGbk(const std::string& utf8, std::string& gbk) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  gbk.assign(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = gbk.data();
  std::size_t out_left = gbk.size();
  const bool ok = iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  gbk.resize(gbk.size() - out_left);
  return ok && in_left == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gbk_literals INPUT OUTPUT\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "gbk_literals: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(input)), {});
  std::string out;
  out.reserve(source.size() * 2);
  int line = 1;
  enum class State { kCode, kLineComment, kBlockComment, kLiteral } state = State::kCode;
  char quote = 0;
  for (std::size_t i = 0; i < source.size();) {
    const char c = source[i];
    if (c == '\n') ++line;
    switch (state) {
      case State::kCode:
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
          state = State::kLineComment;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
          out += "/*";
          i += 2;
          state = State::kBlockComment;
          continue;
        } else if (c == '"' || (c == '\'' && !(i > 0 && IsHexDigit(source[i - 1])))) {
          // A quote after a hex digit is a digit separator (0x7FFF'FFFF), not a literal.
          state = State::kLiteral;
          quote = c;
        }
        out += c;
        ++i;
        break;
      case State::kLineComment:
        if (c == '\n') state = State::kCode;
        out += c;
        ++i;
        break;
      case State::kBlockComment:
        if (c == '*' && i + 1 < source.size() && source[i + 1] == '/') {
          out += "*/";
          i += 2;
          state = State::kCode;
          continue;
        }
        out += c;
        ++i;
        break;
      case State::kLiteral:
        if (c == '\\' && i + 1 < source.size()) {
          out.append(source, i, 2);
          i += 2;
          break;
        }
        if (c == quote) state = State::kCode;
        if (static_cast<unsigned char>(c) < 0x80) {
          out += c;
          ++i;
          break;
        }
        {
          std::size_t end = i;
          while (end < source.size() && static_cast<unsigned char>(source[end]) >= 0x80) ++end;
          std::string gbk;
          if (!ToGbk(source.substr(i, end - i), gbk)) {
            std::fprintf(stderr, "%s:%d: a literal holds text that GBK cannot represent\n",
                         argv[1], line);
            return 1;
          }
          static const char kDigits[] = "0123456789ABCDEF";
          for (const char b : gbk) {
            const auto v = static_cast<unsigned char>(b);
            out += "\\x";
            out += kDigits[v >> 4];
            out += kDigits[v & 15];
          }
          // A hex digit right after an escape would continue it: split the literal there.
          if (end < source.size() && IsHexDigit(source[end]) && quote == '"') out += "\" \"";
          i = end;
        }
        break;
    }
  }
  std::ofstream output(argv[2], std::ios::binary);
  output << out;
  if (!output) {
    std::fprintf(stderr, "gbk_literals: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
