// Blowfish's starting P-array and S-boxes, copied into every key schedule before keying.
#ifndef QUILLAN_ALGORITHMS_BLOWFISH_TABLES_H_
#define QUILLAN_ALGORITHMS_BLOWFISH_TABLES_H_

#include <cstdint>

namespace quillan {

extern const std::uint32_t kBlowfishInitP[18];
extern const std::uint32_t kBlowfishInitS[4][256];

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_BLOWFISH_TABLES_H_
