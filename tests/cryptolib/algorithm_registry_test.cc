// The algorithm registry: numbers to classes, and the self-test over every class.
#include <gtest/gtest.h>

#include "cryptolib/algorithm_registry.h"
#include "cryptolib/frame/block_cipher.h"
#include "cryptolib/crypto_api.h"

namespace quillan {
namespace {

TEST(AlgorithmRegistry, NumbersSelectTheTableClasses) {
  // Largest key in bits and block size (0: the stream cipher), by algorithm number.
  const struct {
    std::uint32_t max_key;
    std::uint32_t block;
  } ciphers[] = {{448, 64},  {128, 64},  {256, 128}, {64, 64},    {192, 64},
                 {64, 64},   {64, 64},   {128, 64},  {128, 64},   {1248, 128},
                 {128, 64},  {1024, 64}, {2048, 0},  {2048, 64},  {2048, 128},
                 {256, 128}, {256, 128}, {128, 64},  {256, 128},  {256, 64}};
  for (int number = 1; number <= 20; ++number) {
    SCOPED_TRACE(number);
    std::unique_ptr<Cipher> cipher = MakeCipher(number);
    ASSERT_NE(cipher, nullptr);
    EXPECT_FALSE(cipher->Initialized());
    EXPECT_EQ(cipher->MaxKeySize(), ciphers[number - 1].max_key);
    // A cipher that is not a BlockCipher counts as block size 0, so number 13 matches the table's
    // one zero row, {2048, 0}.
    auto* block = dynamic_cast<BlockCipher*>(cipher.get());
    EXPECT_EQ(block == nullptr ? 0 : block->BlockSize(), ciphers[number - 1].block);
  }
  // Digest types start at 21, so type 21 reads digest_bits[0] (256 bits) and type 30 reads
  // digest_bits[9] (192 bits).
  const std::int32_t digest_bits[] = {256, 128, 128, 128, 160, 160, 256, 384, 512, 192};
  for (int type = 21; type <= 30; ++type) {
    std::unique_ptr<Hash> hash = MakeDigest(type);
    ASSERT_NE(hash, nullptr) << type;
    EXPECT_EQ(hash->HashSize(), digest_bits[type - 21]) << type;
  }
  // The valid cipher numbers are 1 to 20, so 21, the first digest type, must give no cipher, just
  // as 0 and negatives do.
  for (const int bad : {0, -1, 21, 1000}) EXPECT_EQ(MakeCipher(bad), nullptr) << bad;
  // 31 is CRC-32, which has no class.
  for (const int bad : {-1, 20, 31, 32}) EXPECT_EQ(MakeDigest(bad), nullptr) << bad;
}

TEST(AlgorithmRegistry, SelfTestPassesForEveryClass) {
  const std::vector<cryptolib::SelfTestResult> results = cryptolib::SelfTest();
  // Thirty results match the twenty cipher numbers and ten digest types above; the checks on the
  // first and last names also fix the order of the list.
  ASSERT_EQ(results.size(), 30u);
  EXPECT_EQ(results.front().name, "Blowfish");
  EXPECT_EQ(results.back().name, "Tiger");
  for (const auto& r : results) EXPECT_TRUE(r.passed) << r.name;
}

}  // namespace
}  // namespace quillan
