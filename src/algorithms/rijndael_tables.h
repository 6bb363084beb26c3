// Rijndael's constant tables: the S-box and its inverse, and the combined round tables
// (SubBytes with MixColumns, and InvSubBytes with InvMixColumns) that the table-driven
// rounds use.
#ifndef QUILLAN_ALGORITHMS_RIJNDAEL_TABLES_H_
#define QUILLAN_ALGORITHMS_RIJNDAEL_TABLES_H_

#include <array>
#include <cstdint>

namespace quillan::rijndael {

using RoundTables = std::array<std::array<std::uint32_t, 256>, 4>;

extern const std::uint8_t kSbox[256];
extern const std::uint8_t kInvSbox[256];
// kTe[k][x]: the column that byte x in row k contributes after SubBytes and MixColumns, as a
// big-endian word (row 0 in the top byte).
extern const RoundTables kTe;
// kTd[k][x]: the same for InvSubBytes and InvMixColumns.
extern const RoundTables kTd;

}  // namespace quillan::rijndael

#endif  // QUILLAN_ALGORITHMS_RIJNDAEL_TABLES_H_
