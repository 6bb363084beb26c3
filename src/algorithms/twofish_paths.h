// The ways Twofish runs many independent blocks: the portable code (four blocks interleaved),
// sixteen blocks per AVX-512 vector with the key's S-box tables read by gathers, and the same
// with g computed in registers by byte permutes and GF(2^8) affine transforms (AVX-512 VBMI,
// GFNI). The class picks the last one the processor has; the tests and the fuzz target name
// each path to hold it to the portable one.
#ifndef QUILLAN_ALGORITHMS_TWOFISH_PATHS_H_
#define QUILLAN_ALGORITHMS_TWOFISH_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

class Twofish;

namespace twofish_paths {

enum class Path { kPortable, kAvx512, kAvx512Vbmi };
inline constexpr Path kPaths[] = {Path::kPortable, Path::kAvx512, Path::kAvx512Vbmi};

// Whether this processor runs path.
bool Available(Path path);

// count blocks of a keyed cipher through path, encrypting or decrypting; out may be in
// itself but must not overlap it otherwise.
void RunBlocks(const Twofish& cipher, Path path, bool encrypt, const std::uint8_t* in,
               std::uint8_t* out, std::size_t count);

}  // namespace twofish_paths

namespace twofish_internal {

// What the paths read of a key.
struct KeyTables {
  const std::uint32_t* subkeys;           // the 40 subkeys
  const std::uint32_t (*sbox)[256];       // g's four tables, the MDS matrix included
  const std::uint8_t (*sbox_bytes)[256];  // the four byte S-boxes before the MDS matrix
};

// count blocks under key, on the instruction sets each is named after.
void RunAvx512(const KeyTables& key, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
               std::size_t count);
void RunAvx512Vbmi(const KeyTables& key, bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count);

}  // namespace twofish_internal
}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_TWOFISH_PATHS_H_
