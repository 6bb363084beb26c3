// The ways Blowfish runs many independent blocks at once: four blocks interleaved (their S-box
// look-ups overlap). The tests and the benchmark name each path to hold it to the one-block
// transform.
#ifndef QUILLAN_ALGORITHMS_BLOWFISH_PATHS_H_
#define QUILLAN_ALGORITHMS_BLOWFISH_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Blowfish;

namespace blowfish_paths {

enum class Path { kPortable };
inline constexpr Path kPaths[] = {Path::kPortable};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Blowfish& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace blowfish_paths
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_BLOWFISH_PATHS_H_
