// The tables of table-driven CRC-32: kCrc32Tables[0][b] is the register after the byte b from
// a zero register, and kCrc32Tables[k][b] the same followed by k zero bytes, so that eight
// lookups take eight bytes.
#ifndef QUILLAN_ALGORITHMS_CRC32_TABLES_H_
#define QUILLAN_ALGORITHMS_CRC32_TABLES_H_

#include <array>
#include <cstdint>

namespace quillan::crc32_internal {

extern const std::array<std::array<std::uint32_t, 256>, 8> kCrc32Tables;

}  // namespace quillan::crc32_internal

#endif  // QUILLAN_ALGORITHMS_CRC32_TABLES_H_
