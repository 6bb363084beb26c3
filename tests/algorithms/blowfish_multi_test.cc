// Blowfish's many-block path against its one-block transform.
#include <gtest/gtest.h>

#include "algorithms/blowfish.h"
#include "algorithms/blowfish_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

// Checks the paths in kPaths, using the Available and RunBlocks hooks, over every whole-byte key
// size up to 448 bits against the cipher's one-block encryption.
TEST(BlowfishPaths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Blowfish>(blowfish_paths::kPaths, blowfish_paths::Available,
                                              blowfish_paths::RunBlocks,
                                              testing::WholeByteKeySizes(448), 2, 51);
}

// The serial chaining modes are compared with the one-block transform over the same key sizes.
TEST(BlowfishPaths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Blowfish>(testing::WholeByteKeySizes(448), 7);
}

}  // namespace
}  // namespace quillan
