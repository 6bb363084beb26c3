// The Base64 codec's vector path against its portable path: the input decoded as text and
// encoded as bytes must give the same result both ways.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cryptolib/frame/base64.h"
#include "cryptolib/frame/base64_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace paths = quillan::base64_detail;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (quillan::Base64Decode(text) != paths::DecodePortable(text)) std::abort();
  if (quillan::Base64Encode(data, size) != paths::EncodePortable(data, size)) std::abort();
  return 0;
}
