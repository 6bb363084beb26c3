// base64encode, base64decode, zipbin and unzipbin.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "algorithms/crc32.h"
#include "cryptolib/frame/base64.h"
#include "cryptolib/crypto_api.h"

namespace quillan::cryptolib {

namespace {

constexpr std::size_t kCrcBytes = 4;
// A byte set holds at most 2^32 - 1 bytes; a stream that inflates beyond that is refused
// rather than followed.
constexpr std::size_t kMaxInflated = 0xFFFFFFFFu;
constexpr std::size_t kInflateStep = 64 * 1024;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n) { return Crc32Update(0, data, n); }

// Inflates a whole zlib stream; false when it is damaged, incomplete or too large. The output
// grows with what the stream actually produces, never with a size read from the input.
bool Inflate(const std::uint8_t* data, std::size_t n, std::string& out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data);
  std::size_t in_left = n;
  int status = Z_OK;
  while (status == Z_OK) {
    if (stream.avail_in == 0 && in_left > 0) {
      stream.avail_in = static_cast<uInt>(std::min<std::size_t>(in_left, 1u << 30));
      in_left -= stream.avail_in;
    }
    if (out.size() - stream.total_out == 0) {
      if (out.size() >= kMaxInflated) break;
      out.resize(std::min(kMaxInflated, out.size() + std::max(kInflateStep, out.size() / 2)));
    }
    const std::size_t produced = stream.total_out;
    stream.next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, 1u << 30));
    status = inflate(&stream, Z_NO_FLUSH);
    // No progress with no input left: the stream is cut short.
    if (status == Z_BUF_ERROR && stream.avail_in == 0 && in_left == 0) break;
    if (status == Z_BUF_ERROR) status = Z_OK;
  }
  const bool ended = status == Z_STREAM_END;
  out.resize(ended ? stream.total_out : 0);
  inflateEnd(&stream);
  return ended;
}

}  // namespace

std::string Base64Encode(std::string_view data) noexcept {
  try {
    return quillan::Base64Encode(data);
  } catch (...) {
    return "";
  }
}

std::string Base64Decode(std::string_view text) noexcept {
  try {
    return quillan::Base64Decode(text);
  } catch (...) {
    return "";
  }
}

std::string ZipBin(std::string_view data) noexcept {
  if (data.empty()) return "";
  try {
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::string out(kCrcBytes + bound, '\0');
    auto* z = reinterpret_cast<Bytef*>(out.data()) + kCrcBytes;
    // compress2 fails (Z_MEM_ERROR) rather than throws when zlib's own memory runs out.
    if (compress2(z, &bound, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
      return "";
    }
    out.resize(kCrcBytes + bound);
    const std::uint32_t crc = Crc32(z, bound);
    for (std::size_t i = 0; i < kCrcBytes; ++i) out[i] = static_cast<char>(crc >> (8 * i));
    return out;
  } catch (...) {
    return "";
  }
}

std::string UnzipBin(std::string_view container) noexcept {
  if (container.size() < kCrcBytes + 1) return "";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(container.data());
  std::uint32_t stored = 0;
  for (std::size_t i = 0; i < kCrcBytes; ++i) stored |= std::uint32_t{bytes[i]} << (8 * i);
  const std::size_t n = container.size() - kCrcBytes;
  if (Crc32(bytes + kCrcBytes, n) != stored) return "";
  try {
    std::string out;
    if (!Inflate(bytes + kCrcBytes, n, out)) return "";
    return out;
  } catch (...) {
    return "";
  }
}

}  // namespace quillan::cryptolib
