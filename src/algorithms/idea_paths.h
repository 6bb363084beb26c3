// The ways IDEA runs many independent blocks at once: the portable one-block loop and 16-bit
// SIMD lanes (SSE2: 8 blocks, AVX2: 16 blocks per step). The class picks the widest one the
// processor has; the tests and the benchmark name each path to hold it to the portable one.
#ifndef QUILLAN_ALGORITHMS_IDEA_PATHS_H_
#define QUILLAN_ALGORITHMS_IDEA_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Idea;

namespace idea_paths {

enum class Path { kPortable, kSse2, kAvx2 };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kSse2, Path::kAvx2};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Idea& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace idea_paths

namespace idea_internal {

// count blocks under one table of 52 subkeys (the encryption or the decryption table), on
// the instruction set each is named after.
void RunSse2(const std::uint16_t* keys, const std::uint8_t* in, std::uint8_t* out,
             std::size_t count);
void RunAvx2(const std::uint16_t* keys, const std::uint8_t* in, std::uint8_t* out,
             std::size_t count);

}  // namespace idea_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_IDEA_PATHS_H_
