// MARS's constant table: the 512-word S-box S (S0 = entries 0..255, S1 = entries 256..511)
// that the mixing rounds, the E-function and the key expansion index.
#ifndef QUILLAN_ALGORITHMS_MARS_TABLES_H_
#define QUILLAN_ALGORITHMS_MARS_TABLES_H_

#include <cstdint>

namespace quillan::mars {

extern const std::uint32_t kSbox[512];

}  // namespace quillan::mars

#endif  // QUILLAN_ALGORITHMS_MARS_TABLES_H_
