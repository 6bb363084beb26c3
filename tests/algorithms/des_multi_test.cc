// DES's and triple DES's multi-block paths (several blocks interleaved) held to the one-block
// transform.
#include <gtest/gtest.h>

#include "algorithms/des.h"
#include "algorithms/multi_block_probe.h"

namespace quillan {
namespace {

TEST(DesMultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Des>({8, 32, 56, 64});
}

TEST(TripleDesMultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<TripleDes>({8, 64, 128, 136, 192});
}

TEST(DesMultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Des>({8, 64});
  testing::ExpectCbcEncryptMatchesOneBlock<TripleDes>({64, 128, 192});
}

}  // namespace
}  // namespace quillan
