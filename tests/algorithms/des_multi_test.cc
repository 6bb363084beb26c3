// DES's and triple DES's multi-block transforms and each of their paths (portable, AVX-512)
// held to the one-block transform.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "algorithms/des.h"
#include "algorithms/des_paths.h"
#include "algorithms/multi_block_probe.h"
#include "multi_block_paths.h"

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

TEST(DesMultiBlock, SerialModesMatchOneBlockTransform) {
  testing::ExpectSerialModesMatchOneBlock<Des>({8, 56, 64}, 3);
  testing::ExpectSerialModesMatchOneBlock<TripleDes>({64, 128, 136, 192}, 5);
}

// des_paths::RunBlocks is overloaded per class; the checks take one callable per class.
template <typename Cipher>
void RunPath(const Cipher& cipher, des_paths::Path path, bool encrypt, const std::uint8_t* in,
             std::uint8_t* out, std::size_t count) {
  des_paths::RunBlocks(cipher, path, encrypt, in, out, count);
}

TEST(DesPaths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<Des>(des_paths::kPaths, des_paths::Available, RunPath<Des>,
                                         testing::WholeByteKeySizes(64), 2, 47);
}

// Two-key (K3 = K1) and three-key triple DES among the sizes.
TEST(TripleDesPaths, MatchOneBlockTransform) {
  testing::ExpectPathsMatchOneBlock<TripleDes>(des_paths::kPaths, des_paths::Available,
                                               RunPath<TripleDes>, testing::WholeByteKeySizes(192),
                                               1, 53);
}

}  // namespace
}  // namespace quillan
