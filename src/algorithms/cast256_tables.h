// The four CAST S-boxes S1..S4 that CAST-256's round functions use (those of CAST-128).
#ifndef QUILLAN_ALGORITHMS_CAST256_TABLES_H_
#define QUILLAN_ALGORITHMS_CAST256_TABLES_H_

#include <cstdint>

namespace quillan::cast256 {

// kSbox[n] is S(n + 1); the most significant byte of a round function's input indexes S1.
extern const std::uint32_t kSbox[4][256];

}  // namespace quillan::cast256

#endif  // QUILLAN_ALGORITHMS_CAST256_TABLES_H_
