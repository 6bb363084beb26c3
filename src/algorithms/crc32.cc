#include "algorithms/crc32.h"

#include <isa-l/crc.h>

namespace quillan {

std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  // ISA-L's gzip CRC takes the running value with the same pre- and post-inversion as zlib,
  // so the result of one call continues into the next unchanged.
  if (size == 0) return crc;
  return crc32_gzip_refl(crc, data, size);
}

}  // namespace quillan
