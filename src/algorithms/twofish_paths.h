// The ways Twofish runs many independent blocks: the portable code (four blocks interleaved)
// and sixteen blocks per AVX-512 vector, the key's S-box tables read with gathers. The class
// picks the widest one the processor has; the tests and the fuzz target name each path to hold
// it to the portable one.
#ifndef QUILLAN_ALGORITHMS_TWOFISH_PATHS_H_
#define QUILLAN_ALGORITHMS_TWOFISH_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Twofish;

namespace twofish_paths {

enum class Path { kPortable, kAvx512 };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kAvx512};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Twofish& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace twofish_paths

namespace twofish_internal {

// count blocks under the 40 subkeys k and the key's four S-box tables, on AVX-512F.
void RunAvx512(const std::uint32_t* k, const std::uint32_t (*sbox)[256], bool encrypt,
               const std::uint8_t* in, std::uint8_t* out, std::size_t count);

}  // namespace twofish_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_TWOFISH_PATHS_H_
