// Tiger's four S-boxes t1..t4, 256 64-bit entries each, indexed [box - 1][byte].
#ifndef QUILLAN_ALGORITHMS_TIGER_TABLES_H_
#define QUILLAN_ALGORITHMS_TIGER_TABLES_H_

#include <cstdint>

namespace quillan {

extern const std::uint64_t kTigerSbox[4][256];

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_TIGER_TABLES_H_
