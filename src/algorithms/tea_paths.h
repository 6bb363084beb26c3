// The ways the TEA variant runs many independent blocks at once: the portable one-block loop
// and eight blocks per AVX2 vector (32-bit lanes). The class picks the widest one the
// processor has; the tests and the benchmark name each path to hold it to the portable one.
#ifndef QUILLAN_ALGORITHMS_TEA_PATHS_H_
#define QUILLAN_ALGORITHMS_TEA_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Tea;

namespace tea_paths {

enum class Path { kPortable, kAvx2 };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kAvx2};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Tea& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace tea_paths

namespace tea_internal {

inline constexpr std::uint32_t kDelta = 0x9E3779B9;
inline constexpr int kCycles = 32;

// count blocks under the key words k[4] in AVX2 lanes.
void RunAvx2(const std::uint32_t* k, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
             std::size_t count);

}  // namespace tea_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_TEA_PATHS_H_
