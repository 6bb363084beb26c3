#include "algorithms/cast256.h"

#include <cryptopp/cast.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/block_cipher_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;

std::unique_ptr<BlockCipher> MakeCast256() { return std::make_unique<Cast256>(); }

TEST(Cast256, Identity) {
  Cast256 cipher;
  EXPECT_EQ(cipher.Id(), 15);
  EXPECT_EQ(cipher.Algorithm(), "Cast256");
  EXPECT_EQ(cipher.MaxKeySize(), 256u);
  EXPECT_EQ(cipher.BlockSize(), 128u);
}

TEST(Cast256, KnownAnswerVectors) {
  testing::RunBlockCipherVectors("cast256.vec", "Cast256", MakeCast256);
}

TEST(Cast256, KnownAnswerTestPasses) { EXPECT_TRUE(Cast256().KnownAnswerTest()); }

// Every key is its key_bits / 8 bytes followed by zeros up to 32 bytes. Crypto++ takes keys of
// 16, 20, ..., 32 bytes and pads them to 32 the same way, so a shorter key or one that is not
// a whole number of words is handed to it padded with zeros to the next length it takes.
TEST(Cast256, AgreesWithCryptoppOnEveryKeySize) {
  const auto peer = [](const Bytes& key, std::uint32_t,
                       bool encrypt) -> std::unique_ptr<CryptoPP::BlockCipher> {
    Bytes k = key;
    k.resize(std::max<std::size_t>(16, (k.size() + 3) / 4 * 4), 0);
    if (encrypt) return std::make_unique<CryptoPP::CAST256::Encryption>(k.data(), k.size());
    return std::make_unique<CryptoPP::CAST256::Decryption>(k.data(), k.size());
  };
  Cast256 cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, peer, 15,
                                         {.first_bits = 4, .keys_per_size = 6, .blocks = 8});
}

TEST(Cast256, ModesRoundTrip) {
  for (std::uint32_t bits : {40u, 128u, 160u, 192u, 256u}) {
    testing::CheckModeRoundTrips(MakeCast256, bits, bits);
  }
}

}  // namespace
}  // namespace quillan
