#include "algorithms/idea.h"

#include <cryptopp/idea.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;

// Crypto++ takes exactly 16 bytes; shorter keys are zero-padded, as the class does.
std::unique_ptr<CryptoPP::BlockCipher> PeerIdea(const Bytes& key, std::uint32_t, bool encrypt) {
  Bytes k = key;
  k.resize(16, 0);
  if (encrypt) return std::make_unique<CryptoPP::IDEA::Encryption>(k.data(), k.size());
  return std::make_unique<CryptoPP::IDEA::Decryption>(k.data(), k.size());
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Idea",
                             .make = [] { return std::make_unique<Idea>(); },
                             .id = 12,
                             .algorithm = "IDEA",
                             .max_key_bits = 128,
                             .block_bits = 64,
                             .vector_file = "idea.vec",
                             .vector_section = "Idea",
                             .zero_padded_keys = true}),
                         testing::BlockCipherCaseName);

// Random keys cover the multiplication's special operand 0 (= 65536) only by luck, so the
// sweep is followed by keys and blocks built from 0x0000 and 0x0001 words.
TEST(IdeaTest, MatchesCryptoppOnEveryKeySize) {
  Idea cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, PeerIdea);
  for (const char* hex : {"00000000000000000000000000000000", "00010000000100000001000000010000",
                          "0000ffff0000ffff0000ffff0000ffff"}) {
    const Bytes key = testing::HexToBytes(hex);
    SCOPED_TRACE(hex);
    cipher.Init(key.data(), 128);
    for (const Bytes& plain : {Bytes(8, 0), testing::HexToBytes("0000000100000001")}) {
      Bytes ours(8);
      Bytes theirs(8);
      cipher.EncryptECB(plain.data(), ours.data());
      PeerIdea(key, 128, true)->ProcessBlock(plain.data(), theirs.data());
      EXPECT_EQ(testing::BytesToHex(ours), testing::BytesToHex(theirs));
      cipher.DecryptECB(ours.data(), ours.data());
      EXPECT_EQ(testing::BytesToHex(ours), testing::BytesToHex(plain));
    }
  }
}

TEST(IdeaTest, FrameModesMatchCryptopp) {
  Idea cipher;
  for (std::uint32_t bits : {64u, 128u}) testing::ExpectModesMatchPeer(cipher, PeerIdea, bits);
}

}  // namespace
}  // namespace quillan
