// The ways DES and triple DES run many independent blocks: the portable code (four blocks
// interleaved, table lookups) and sixteen blocks per AVX-512 vector, where the S-box and
// permutation tables are byte permutes held in registers (AVX-512 VBMI). The classes pick the
// widest path the processor has; the tests and the fuzz target name each path to hold it to
// the portable one.
#ifndef QUILLAN_ALGORITHMS_DES_PATHS_H_
#define QUILLAN_ALGORITHMS_DES_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Des;
class TripleDes;

namespace des_paths {

enum class Path { kPortable, kAvx512 };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kAvx512};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Des& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);
void RunBlocks(const TripleDes& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace des_paths

namespace des_internal {

// count blocks through passes DES passes (1, or 3 for encrypt-decrypt-encrypt) with the
// subkey tables keys[0..passes-1] in encryption order, on AVX-512F/BW/VBMI.
void RunAvx512(const std::uint32_t* const* keys, int passes, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace des_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_DES_PATHS_H_
