// The table of algorithms: each number makes its class, the sizes in a row are its class's,
// and numbers outside the table make nothing.
#include "algorithms/algorithm_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "cryptolib/frame/block_cipher.h"

namespace quillan {
namespace {

// The Id of the class behind each algorithm number 1..20 and digest type 21..30: which class a
// number selects decides which ciphertexts a password opens.
constexpr std::int32_t kCipherClassIds[] = {5,  7,  15, 23, 24, 20, 21, 22, 12, 13,
                                            11, 1,  19, 3,  4,  9,  26, 25, 6,  8};
constexpr std::int32_t kDigestClassIds[] = {14, 17, 16, 27, 10, 2, 28, 29, 30, 18};

TEST(AlgorithmTable, EachNumberMakesItsClassWithTheRowsSizes) {
  ASSERT_EQ(CipherTable().size(), std::size(kCipherClassIds));
  for (const CipherDescriptor& row : CipherTable()) {
    SCOPED_TRACE(std::string(row.constant));
    ASSERT_EQ(FindCipher(row.number), &row);
    std::unique_ptr<Cipher> cipher = MakeCipher(row.number);
    ASSERT_NE(cipher, nullptr);
    EXPECT_EQ(cipher->Id(), kCipherClassIds[row.number - 1]);
    EXPECT_FALSE(cipher->Initialized());
    EXPECT_EQ(cipher->MaxKeySize(), row.max_key_bits);
    auto* block = dynamic_cast<BlockCipher*>(cipher.get());
    EXPECT_EQ(block == nullptr ? 0 : block->BlockSize(), row.block_bits);
  }
  ASSERT_EQ(DigestTable().size(), std::size(kDigestClassIds) + 1);
  for (const DigestDescriptor& row : DigestTable()) {
    SCOPED_TRACE(std::string(row.constant));
    ASSERT_EQ(FindDigest(row.type), &row);
    std::unique_ptr<Hash> hash = MakeDigest(row.type);
    if (row.type == kCrc32DigestType) {
      EXPECT_EQ(hash, nullptr);
      EXPECT_EQ(row.digest_bits, 32);
      continue;
    }
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(hash->Id(), kDigestClassIds[row.type - 21]);
    EXPECT_EQ(hash->HashSize(), row.digest_bits);
  }
}

TEST(AlgorithmTable, NumbersOutsideTheTableMakeNothing) {
  for (const int bad : {0, -1, 21, 31, 32, 1000}) {
    EXPECT_EQ(FindCipher(bad), nullptr) << bad;
    EXPECT_EQ(MakeCipher(bad), nullptr) << bad;
  }
  // 31 is CRC-32, which has a row but no class.
  for (const int bad : {-1, 1, 20, 32}) {
    EXPECT_EQ(FindDigest(bad), nullptr) << bad;
    EXPECT_EQ(MakeDigest(bad), nullptr) << bad;
  }
  EXPECT_EQ(MakeDigest(31), nullptr);
}

}  // namespace
}  // namespace quillan
