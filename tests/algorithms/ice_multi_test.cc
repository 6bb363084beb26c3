// The ICE family's many-block path against its one-block transform, at every level.
#include <gtest/gtest.h>

#include "algorithms/ice.h"
#include "algorithms/ice_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

// Covers every whole-byte key size up to the level's own MaxKeySize, with two random keys per
// size; the seed makes keys and data repeatable.
template <typename Cipher>
void ExpectPathsMatch(std::uint32_t seed) {
  testing::ExpectPathsMatchOneBlock<Cipher>(ice_paths::kPaths, ice_paths::Available,
                                            ice_paths::RunBlocks,
                                            testing::WholeByteKeySizes(Cipher().MaxKeySize()), 2,
                                            seed);
}

// Each level gets its own seed, so the three draw different keys and data.
TEST(IcePaths, MatchOneBlockTransform) {
  ExpectPathsMatch<ThinIce>(81);
  ExpectPathsMatch<Ice>(82);
  ExpectPathsMatch<Ice2>(83);
}

// The key ceilings here are literals: 64 bits for ThinIce and Ice, 128 for Ice2, as in the levels'
// max_key_bits.
TEST(IcePaths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<ThinIce>(testing::WholeByteKeySizes(64), 7);
  testing::ExpectSerialModesMatchOneBlock<Ice>(testing::WholeByteKeySizes(64), 8);
  testing::ExpectSerialModesMatchOneBlock<Ice2>(testing::WholeByteKeySizes(128), 9);
}

}  // namespace
}  // namespace quillan
