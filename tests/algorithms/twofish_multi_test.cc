// Twofish's multi-block path (several blocks interleaved) held to the one-block transform.
#include <gtest/gtest.h>

#include "algorithms/twofish.h"
#include "algorithms/multi_block_probe.h"

namespace quillan {
namespace {

TEST(TwofishMultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Twofish>({8, 64, 128, 160, 192, 224, 256});
}

TEST(TwofishMultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Twofish>({8, 128, 192, 256});
}

}  // namespace
}  // namespace quillan
