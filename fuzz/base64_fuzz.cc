// The lenient Base64 decoder accepts any text; decoding never reads or writes out of bounds,
// and re-encoding what it produced decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cryptolib/frame/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string bytes = quillan::Base64Decode(text);
  if (bytes.size() > size / 4 * 3) std::abort();
  if (quillan::Base64Decode(quillan::Base64Encode(bytes)) != bytes) std::abort();
  return 0;
}
