// GOST's many-block paths (portable interleaved, AVX-512 VBMI) against its one-block
// transform.
#include <gtest/gtest.h>

#include "algorithms/gost.h"
#include "algorithms/gost_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

TEST(GostPaths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Gost>(gost_paths::kPaths, gost_paths::Available,
                                          gost_paths::RunBlocks, testing::WholeByteKeySizes(256),
                                          2, 41);
}

TEST(GostPaths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Gost>(testing::WholeByteKeySizes(256), 7);
}

}  // namespace
}  // namespace quillan
