#include "platform/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/memory.h"

namespace quillan::platform {

namespace {

// Code page 936 as glibc's iconv knows it. (Windows builds convert with the system's own code
// page instead: win32/charset_win32.cc.)
constexpr char kGbk[] = "CP936";
constexpr char kUtf8[] = "UTF-8";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

constexpr std::size_t kChunk = 4096;

// A chunk of converted text on the stack, wiped when it goes: the text may be a password.
class ChunkBuffer {
 public:
  ChunkBuffer() = default;
  ChunkBuffer(const ChunkBuffer&) = delete;
  ChunkBuffer& operator=(const ChunkBuffer&) = delete;
  ~ChunkBuffer() { os::SecureZero(bytes, sizeof(bytes)); }

  char bytes[kChunk];
};

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw CharsetUnavailable(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts from in into out as far as both go. Returns false at a byte that starts no
  // valid character (in then points at it; the shift state is reset).
  bool Step(std::string_view& in, char*& out, std::size_t& out_left) {
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    const std::size_t rc = iconv(cd_, &src, &src_left, &out, &out_left);
    const int error = errno;
    in.remove_prefix(in.size() - src_left);
    if (rc != static_cast<std::size_t>(-1) || error == E2BIG) return true;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return false;  // EILSEQ or an incomplete character at the end (EINVAL)
  }

  // Converts as much of in as it can, appending to out. Returns false at the first byte
  // that starts no valid character; in then points at that byte.
  bool Convert(std::string_view& in, std::string& out) {
    ChunkBuffer buffer;
    while (!in.empty()) {
      char* dst = buffer.bytes;
      std::size_t dst_left = kChunk;
      const bool ok = Step(in, dst, dst_left);
      out.append(buffer.bytes, kChunk - dst_left);
      if (!ok) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether gbk decodes to exactly utf8, compared a chunk at a time so that no whole copy of
// the text is made.
bool DecodesTo(std::string_view gbk, std::string_view utf8) {
  Converter back(kUtf8, kGbk);
  ChunkBuffer buffer;
  while (!gbk.empty()) {
    char* dst = buffer.bytes;
    std::size_t dst_left = kChunk;
    const bool ok = back.Step(gbk, dst, dst_left);
    const std::string_view produced(buffer.bytes, kChunk - dst_left);
    if (!ok || utf8.substr(0, produced.size()) != produced) return false;
    utf8.remove_prefix(produced.size());
  }
  return utf8.empty();
}

}  // namespace

std::optional<std::size_t> Utf8ToGbkInto(std::string_view utf8, std::span<char> out) {
  if (out.size() < utf8.size()) throw std::invalid_argument("Utf8ToGbkInto: out is too small");
  if (IsAscii(utf8)) {  // the same bytes in both code pages
    std::copy(utf8.begin(), utf8.end(), out.begin());
    return utf8.size();
  }
  Converter converter(kGbk, kUtf8);
  std::string_view in = utf8;
  char* dst = out.data();
  std::size_t dst_left = out.size();
  // Every UTF-8 character that GBK holds takes no more bytes in GBK, so the room never runs
  // out before the input does.
  if (!converter.Step(in, dst, dst_left) || !in.empty()) return std::nullopt;
  const std::size_t length = out.size() - dst_left;
  // A character that the code page maps onto another one's bytes would come back changed:
  // refuse it rather than mangle it.
  if (!DecodesTo(std::string_view(out.data(), length), utf8)) {
    os::SecureZero(out.data(), length);
    return std::nullopt;
  }
  return length;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  std::string out(utf8.size(), '\0');
  const std::optional<std::size_t> length = Utf8ToGbkInto(utf8, out);
  if (!length) return std::nullopt;
  out.resize(*length);
  return out;
}

GbkDecoding GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return {std::string(gbk), true};
  Converter converter(kUtf8, kGbk);
  GbkDecoding result;
  result.utf8.reserve(gbk.size() * 3 / 2);
  while (!converter.Convert(gbk, result.utf8)) {
    result.valid = false;
    result.utf8.append(kReplacement);
    gbk.remove_prefix(1);
  }
  return result;
}

}  // namespace quillan::platform
