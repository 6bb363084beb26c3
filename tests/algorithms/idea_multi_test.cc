// IDEA's many-block paths (portable, SSE2, AVX2) against its one-block transform.
#include <gtest/gtest.h>

#include "algorithms/idea.h"
#include "algorithms/idea_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

TEST(IdeaPaths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Idea>(idea_paths::kPaths, idea_paths::Available,
                                          idea_paths::RunBlocks,
                                          testing::WholeByteKeySizes(128), 2, 12);
}

// Subkeys of 0 (65536 in the multiplication) come from keys with long zero runs; random keys
// almost never have them.
TEST(IdeaPaths, MatchOneBlockTransformWithZeroSubkeys) {
  testing::ExpectPathsMatchOneBlock<Idea>(idea_paths::kPaths, idea_paths::Available,
                                          idea_paths::RunBlocks, {8, 16, 24}, 3, 13);
}

TEST(IdeaPaths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Idea>(testing::WholeByteKeySizes(128), 7);
}

}  // namespace
}  // namespace quillan
