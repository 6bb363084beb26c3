// The ways RC2 runs many independent blocks at once: four blocks interleaved (their chains of
// dependent word steps overlap). The tests and the benchmark name each path to hold it to the one-
// block transform.
#ifndef QUILLAN_ALGORITHMS_RC2_PATHS_H_
#define QUILLAN_ALGORITHMS_RC2_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Rc2;

namespace rc2_paths {

enum class Path { kPortable };
inline constexpr Path kPaths[] = {Path::kPortable};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Rc2& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace rc2_paths
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC2_PATHS_H_
