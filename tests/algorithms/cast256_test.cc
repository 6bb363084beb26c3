#include "algorithms/cast256.h"

#include <cryptopp/cast.h>
#include <gtest/gtest.h>

#include <random>

#include "support/block_cipher_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::BytesToHex;
using testing::RandomBytes;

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
  std::mt19937 rng(15);
  Cast256 cipher;
  for (std::uint32_t bits : testing::AcceptedKeySizes(cipher)) {
    for (int k = 0; k < 6; ++k) {
      const Bytes key = RandomBytes(rng, (bits + 7) / 8);
      SCOPED_TRACE("key bits " + std::to_string(bits) + ", key " + BytesToHex(key));
      Bytes peer_key(key.begin(), key.begin() + bits / 8);
      peer_key.resize(std::max<std::size_t>(16, (peer_key.size() + 3) / 4 * 4), 0);
      cipher.Init(key.data(), bits);
      CryptoPP::CAST256::Encryption encrypt(peer_key.data(), peer_key.size());
      CryptoPP::CAST256::Decryption decrypt(peer_key.data(), peer_key.size());
      testing::ExpectSameBlocksAsPeer(cipher, encrypt, decrypt, rng, 8);
    }
  }
}

TEST(Cast256, ModesRoundTrip) {
  for (std::uint32_t bits : {40u, 128u, 160u, 192u, 256u}) {
    testing::CheckModeRoundTrips(MakeCast256, bits, bits);
  }
}

}  // namespace
}  // namespace quillan
