// The ways RC5-32/12 runs many independent blocks at once: the portable one-block loop, eight
// blocks per AVX2 vector (variable shifts) and sixteen per AVX-512 vector (variable rotates),
// in 32-bit lanes. The class picks the widest one the processor has; the tests and the
// benchmark name each path to hold it to the portable one.
#ifndef QUILLAN_ALGORITHMS_RC5_PATHS_H_
#define QUILLAN_ALGORITHMS_RC5_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Rc5;

namespace rc5_paths {

enum class Path { kPortable, kAvx2, kAvx512 };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kAvx2, Path::kAvx512};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Rc5& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace rc5_paths

namespace rc5_internal {

// count blocks under the 26 subkeys s, on the instruction set each is named after.
void RunAvx2(const std::uint32_t* s, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
             std::size_t count);
void RunAvx512(const std::uint32_t* s, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
               std::size_t count);

}  // namespace rc5_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC5_PATHS_H_
