// RC2's PITABLE, the byte permutation of its key expansion.
#ifndef QUILLAN_ALGORITHMS_RC2_TABLES_H_
#define QUILLAN_ALGORITHMS_RC2_TABLES_H_

#include <cstdint>

namespace quillan {

extern const std::uint8_t kRc2PiTable[256];

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC2_TABLES_H_
