// CRC-32 as zlib and gzip compute it (the reflected polynomial 0xEDB88320, the register
// preset to all ones and inverted at the end), on the fastest path the processor has
// (crc32_paths.h): carry-less multiplication where it has it, tables everywhere else.
#ifndef QUILLAN_ALGORITHMS_CRC32_H_
#define QUILLAN_ALGORITHMS_CRC32_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

// The CRC-32 of the bytes that gave crc followed by size bytes at data; start with crc 0.
// The same value as zlib's crc32(crc, data, size), at any size.
std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_CRC32_H_
