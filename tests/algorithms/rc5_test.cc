#include "algorithms/rc5.h"

#include <cryptopp/rc5.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "support/block_cipher_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::BytesToHex;

std::unique_ptr<BlockCipher> MakeRc5() { return std::make_unique<Rc5>(); }

// Crypto++'s RC5 keys with the bytes given, unpadded, as this class does.
std::unique_ptr<CryptoPP::BlockCipher> PeerRc5(const Bytes& key, std::uint32_t, bool encrypt) {
  if (encrypt) {
    return std::make_unique<CryptoPP::RC5::Encryption>(key.data(), key.size(), Rc5::kRounds);
  }
  return std::make_unique<CryptoPP::RC5::Decryption>(key.data(), key.size(), Rc5::kRounds);
}

TEST(Rc5Test, Identity) {
  Rc5 cipher;
  EXPECT_EQ(cipher.Id(), 3);
  EXPECT_EQ(cipher.Algorithm(), "RC5");
  EXPECT_EQ(cipher.MaxKeySize(), 2048u);
  EXPECT_EQ(cipher.BlockSize(), 64u);
}

TEST(Rc5Test, KnownAnswers) {
  testing::RunBlockCipherVectors("rc5.vec", "Rc5", MakeRc5);
  EXPECT_TRUE(Rc5().KnownAnswerTest());
}

TEST(Rc5Test, KeySizes) {
  testing::ExpectSubByteKeyRefused(*MakeRc5());
  // The longest key counts to its last byte (the peer below stops at 255 bytes).
  std::mt19937 rng(5);
  Bytes key = testing::RandomBytes(rng, 256);
  const Bytes plain = testing::RandomBytes(rng, 8);
  Rc5 cipher;
  Bytes first(8), second(8);
  cipher.Init(key.data(), 2048);
  cipher.EncryptECB(plain.data(), first.data());
  key[255] ^= 1;
  cipher.Init(key.data(), 2048);
  cipher.EncryptECB(plain.data(), second.data());
  EXPECT_NE(BytesToHex(first), BytesToHex(second));
}

TEST(Rc5Test, ModeRoundTrips) { testing::CheckModeRoundTrips(MakeRc5, 0, 11, 40); }

// Sizes that are not a multiple of 8 bits give the peer the whole bytes only.
TEST(Rc5Test, AgreesWithCryptoppOnRandomKeysOfEverySize) {
  Rc5 cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, PeerRc5, 1995,
                                         {.last_bits = 255 * 8 + 4, .blocks = 1});
}

// Crypto++ takes keys of at most 255 bytes.
TEST(Rc5Test, ModesMatchCryptopp) {
  Rc5 cipher;
  testing::ExpectModesMatchPeer(cipher, PeerRc5, 0, 13, 16, 255);
}

}  // namespace
}  // namespace quillan
