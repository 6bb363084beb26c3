// Damaged or hostile containers give the empty result, never a crash or a huge allocation.
// Each input is tried twice: as a whole container, and as a zlib stream behind a correct
// CRC, so that mutated streams get past the check and reach inflate.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "cryptolib/crypto_api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  quillan::cryptolib::UnzipBin(input);

  const std::uint32_t crc =
      static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
  std::string container;
  for (int shift = 0; shift < 32; shift += 8) container.push_back(static_cast<char>(crc >> shift));
  container.append(input);
  quillan::cryptolib::UnzipBin(container);
  return 0;
}
