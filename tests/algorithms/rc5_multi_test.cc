// RC5's many-block paths (portable, AVX2, AVX-512) against its one-block transform.
#include <gtest/gtest.h>

#include "algorithms/rc5.h"
#include "algorithms/rc5_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

TEST(Rc5Paths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Rc5>(rc5_paths::kPaths, rc5_paths::Available,
                                         rc5_paths::RunBlocks, testing::WholeByteKeySizes(2048),
                                         1, 31);
}

TEST(Rc5Paths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Rc5>(testing::WholeByteKeySizes(2048), 7);
}

}  // namespace
}  // namespace quillan
