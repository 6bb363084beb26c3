#include "algorithms/tea.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {


// The variant's round expression matches neither TEA nor XTEA of the peer libraries, so it is
// checked against its stored known answer and through the key-size rules and round trips.
std::unique_ptr<BlockCipher> MakeTea() { return std::make_unique<Tea>(); }

TEST(TeaTest, Identity) {
  Tea cipher;
  EXPECT_EQ(cipher.Id(), 25);
  EXPECT_EQ(cipher.Algorithm(), "Tea");
  EXPECT_EQ(cipher.MaxKeySize(), 128u);
  EXPECT_EQ(cipher.BlockSize(), 64u);
}

TEST(TeaTest, KnownAnswers) {
  testing::RunBlockCipherVectors("tea.vec", "Tea", MakeTea);
  EXPECT_TRUE(Tea().KnownAnswerTest());
}

TEST(TeaTest, KeySizes) {
  testing::ExpectShortKeysZeroPadded(MakeTea);
  testing::ExpectSubByteKeyRefused(*MakeTea());
}

TEST(TeaTest, ModeRoundTrips) { testing::CheckModeRoundTrips(MakeTea, 0, 11, 40); }

}  // namespace
}  // namespace quillan
