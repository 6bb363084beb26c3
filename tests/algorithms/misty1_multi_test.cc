// MISTY1's many-block path against its one-block transform.
#include <gtest/gtest.h>

#include "algorithms/misty1.h"
#include "algorithms/misty1_paths.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

// Two random keys at each whole-byte size from 8 to 128 bits; seed 71 makes keys and data
// repeatable.
TEST(Misty1Paths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Misty1>(misty1_paths::kPaths, misty1_paths::Available,
                                              misty1_paths::RunBlocks,
                                              testing::WholeByteKeySizes(128), 2, 71);
}

// Chains of CBC and 8-bit CFB calls, with one random key per whole-byte size up to 128 bits, seed
// 7.
TEST(Misty1Paths, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Misty1>(testing::WholeByteKeySizes(128), 7);
}

}  // namespace
}  // namespace quillan
