// CAST-256's multi-block path (several blocks interleaved) held to the one-block transform.
#include <gtest/gtest.h>

#include "algorithms/cast256.h"
#include "algorithms/multi_block_probe.h"

namespace quillan {
namespace {

TEST(Cast256MultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Cast256>({8, 64, 128, 160, 192, 224, 256});
}

TEST(Cast256MultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Cast256>({8, 128, 256});
}

}  // namespace
}  // namespace quillan
