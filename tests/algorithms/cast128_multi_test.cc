// CAST-128's multi-block path (several blocks interleaved) held to the one-block transform.
#include <gtest/gtest.h>

#include "algorithms/cast128.h"
#include "algorithms/multi_block_probe.h"

namespace quillan {
namespace {

TEST(Cast128MultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Cast128>({8, 40, 80, 88, 128});
}

TEST(Cast128MultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Cast128>({40, 80, 128});
}

}  // namespace
}  // namespace quillan
