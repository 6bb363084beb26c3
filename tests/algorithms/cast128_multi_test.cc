// CAST-128's multi-block path (several blocks interleaved) and its serial CBC and 8-bit CFB
// encryption held to the one-block transform.
#include <gtest/gtest.h>

#include "algorithms/cast128.h"
#include "algorithms/multi_block_probe.h"
#include "multi_block_paths.h"

namespace quillan {
namespace {

TEST(Cast128MultiBlock, MatchesOneBlockTransform) {
  testing::ExpectMultiBlockMatchesOneBlock<Cast128>({8, 40, 80, 88, 128});
}

TEST(Cast128MultiBlock, CbcEncryptionMatchesOneBlockTransform) {
  testing::ExpectCbcEncryptMatchesOneBlock<Cast128>({40, 80, 128});
}

// Every key size, so that both round counts (12 up to 80 bits, 16 above) take the serial
// loop, over chains of calls with partial final blocks.
TEST(Cast128MultiBlock, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Cast128>(testing::WholeByteKeySizes(128), 11);
}

}  // namespace
}  // namespace quillan
