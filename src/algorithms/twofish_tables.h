// Twofish's constant tables: the byte permutations q0 and q1, the MDS and RS matrices, and
// the four MDS-multiplied q tables, built once per process on first use.
#ifndef QUILLAN_ALGORITHMS_TWOFISH_TABLES_H_
#define QUILLAN_ALGORITHMS_TWOFISH_TABLES_H_

#include <array>
#include <cstdint>

namespace quillan::twofish {

using MdsTables = std::array<std::array<std::uint32_t, 256>, 4>;

extern const std::uint8_t kQ0[256];
extern const std::uint8_t kQ1[256];
// Row-major 4 x 4 over GF(2^8) modulo x^8+x^6+x^5+x^3+1.
extern const std::uint8_t kMds[4][4];
// Row-major 4 x 8 over GF(2^8) modulo x^8+x^6+x^3+x^2+1.
extern const std::uint8_t kRs[4][8];

// Table j maps a byte x to MDS column j times q(x), q being the last permutation that the
// h function applies to byte j (q1 for bytes 0 and 2, q0 for bytes 1 and 3); byte r of the
// word is row r. Built on the first call, safely from any thread; read-only afterwards.
const MdsTables& Mds();

}  // namespace quillan::twofish

#endif  // QUILLAN_ALGORITHMS_TWOFISH_TABLES_H_
