// RC2's many-block path against its one-block transform.
#include <gtest/gtest.h>

#include "algorithms/rc2.h"
#include "algorithms/rc2_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

// Hands rc2_paths' path table, availability check and block runner to the shared path checker,
// with the key sizes WholeByteKeySizes gives for 1024 bits, RC2's largest key.
TEST(Rc2Paths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Rc2>(rc2_paths::kPaths, rc2_paths::Available,
                                              rc2_paths::RunBlocks,
                                              testing::WholeByteKeySizes(1024), 1, 61);
}

// The same key sizes, for the serial chaining modes.
TEST(Rc2Paths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Rc2>(testing::WholeByteKeySizes(1024), 7);
}

}  // namespace
}  // namespace quillan
