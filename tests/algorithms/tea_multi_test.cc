// The TEA variant's many-block paths (portable, AVX2) against its one-block transform.
#include <gtest/gtest.h>

#include "algorithms/tea.h"
#include "algorithms/tea_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

TEST(TeaPaths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Tea>(tea_paths::kPaths, tea_paths::Available,
                                         tea_paths::RunBlocks, testing::WholeByteKeySizes(128),
                                         2, 21);
}

TEST(TeaPaths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Tea>(testing::WholeByteKeySizes(128), 7);
}

}  // namespace
}  // namespace quillan
