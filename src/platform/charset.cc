#include "platform/charset.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace quillan::platform {

namespace {

// Code page 936 as glibc's iconv knows it.
constexpr char kGbk[] = "CP936";
constexpr char kUtf8[] = "UTF-8";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of in as it can, appending to out. Returns false at the first byte
  // that starts no valid character; in then points at that byte.
  bool Convert(std::string_view& in, std::string& out) {
    char buffer[4096];
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      std::size_t src_left = in.size();
      char* dst = buffer;
      std::size_t dst_left = sizeof(buffer);
      const std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      in.remove_prefix(in.size() - src_left);
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (error == E2BIG) continue;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
      return false;  // EILSEQ or an incomplete character at the end (EINVAL)
    }
    return true;
  }

 private:
  iconv_t cd_;
};

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);  // the same bytes in both code pages
  Converter converter(kGbk, kUtf8);
  std::string out;
  out.reserve(utf8.size());
  const std::string_view original = utf8;
  if (!converter.Convert(utf8, out)) return std::nullopt;
  // A character that the code page maps onto another one's bytes would come back changed:
  // refuse it rather than mangle it.
  const GbkDecoding back = GbkToUtf8(out);
  if (!back.valid || back.utf8 != original) return std::nullopt;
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
