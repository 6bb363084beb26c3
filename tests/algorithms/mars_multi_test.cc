// MARS's multi-block path (several blocks interleaved) held to the one-block transform.
#include <gtest/gtest.h>

#include "algorithms/mars.h"
#include "algorithms/multi_block_probe.h"

namespace quillan {
namespace {

TEST(MarsMultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Mars>({32, 64, 128, 192, 256, 448, 1248});
}

TEST(MarsMultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Mars>({32, 128, 256});
}

}  // namespace
}  // namespace quillan
