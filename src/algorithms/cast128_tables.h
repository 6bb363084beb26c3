// The CAST-128 S-boxes S1..S8, at indexes 0..7.
#ifndef QUILLAN_ALGORITHMS_CAST128_TABLES_H_
#define QUILLAN_ALGORITHMS_CAST128_TABLES_H_

#include <cstdint>

namespace quillan {

extern const std::uint32_t kCast128S[8][256];

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_CAST128_TABLES_H_
