// quillan-cli's piecewise Base64 decoding equals the whole-text decoding for any text cut
// anywhere into pieces of whole groups: the first input byte chooses the piece length.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/base64_stream_decoder.h"
#include "cryptolib/frame/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 4 * (1 + data[0] % 16);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  quillan::cli::Base64StreamDecoder decoder;
  constexpr std::size_t kPrefix = quillan::cli::Base64StreamDecoder::kPrefix;
  std::vector<char> buffer(kPrefix + piece);
  std::string joined;
  const std::size_t whole = text.size() / 4 * 4;
  for (std::size_t at = 0; at < whole; at += piece) {
    const std::size_t n = std::min(piece, whole - at);
    text.copy(buffer.data() + kPrefix, n, at);
    joined += decoder.Decode(buffer.data(), n);
  }
  if (joined != quillan::Base64Decode(text)) std::abort();
  return 0;
}
