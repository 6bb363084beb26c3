// The ways GOST runs many independent blocks at once: four blocks interleaved in portable
// code, and sixteen per AVX-512 vector with the nibble substitution done by byte permutes
// (VBMI), four vectors in flight. The class picks the widest one the processor has; the
// tests and the benchmark name each path to hold it to the one-block transform.
#ifndef QUILLAN_ALGORITHMS_GOST_PATHS_H_
#define QUILLAN_ALGORITHMS_GOST_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Gost;

namespace gost_paths {

enum class Path { kPortable, kAvx512Vbmi };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kAvx512Vbmi};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Gost& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace gost_paths

namespace gost_internal {

// The S-box set: kSbox[n] substitutes nibble n (bits 4n .. 4n + 3) of the round function's
// input.
extern const std::uint8_t kSbox[8][16];

// count blocks under the 32 round keys in the order the rounds take them (the key words
// K0..K7 three times and K7..K0 once to encrypt, the reverse to decrypt).
void RunAvx512Vbmi(const std::uint32_t* round_keys, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count);

}  // namespace gost_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_GOST_PATHS_H_
