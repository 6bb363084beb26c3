// Damaged or hostile containers give the empty result, never a crash or a huge allocation.
#include <cstdint>
#include <string_view>

#include "cryptolib/crypto_api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view container(reinterpret_cast<const char*>(data), size);
  quillan::cryptolib::UnzipBin(container);
  return 0;
}
