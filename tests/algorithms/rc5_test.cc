#include "algorithms/rc5.h"

#include <cryptopp/rc5.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "algorithms/block64_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

namespace checks = testing::block64;
using testing::Bytes;
using testing::BytesToHex;

std::unique_ptr<BlockCipher> MakeRc5() { return std::make_unique<Rc5>(); }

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
  checks::ExpectSubByteKeyRefused(MakeRc5);
  // The longest key counts to its last byte (the peer below stops at 255 bytes).
  std::mt19937 rng(5);
  Bytes key = checks::RandomBytes(rng, 256);
  const Bytes plain = checks::RandomBytes(rng, 8);
  Rc5 cipher;
  Bytes first(8), second(8);
  cipher.Init(key.data(), 2048);
  cipher.EncryptECB(plain.data(), first.data());
  key[255] ^= 1;
  cipher.Init(key.data(), 2048);
  cipher.EncryptECB(plain.data(), second.data());
  EXPECT_NE(BytesToHex(first), BytesToHex(second));
}

TEST(Rc5Test, ModeRoundTrips) { checks::ExpectModeRoundTrips(MakeRc5); }

// Crypto++'s RC5 keys with the bytes given, unpadded, as this class does; sizes that are not
// a multiple of 8 bits give it the whole bytes only.
TEST(Rc5Test, AgreesWithCryptoppOnRandomKeysOfEverySize) {
  std::mt19937 rng(1995);
  Rc5 cipher;
  for (std::uint32_t bits = 8; bits <= 255 * 8 + 4; bits += 4) {
    const Bytes key = checks::RandomBytes(rng, bits / 8);
    const Bytes plain = checks::RandomBytes(rng, 8);
    SCOPED_TRACE("bits " + std::to_string(bits) + " key " + BytesToHex(key));
    CryptoPP::RC5::Encryption peer_encrypt(key.data(), key.size(), Rc5::kRounds);
    CryptoPP::RC5::Decryption peer_decrypt(key.data(), key.size(), Rc5::kRounds);
    cipher.Init(key.data(), bits);
    Bytes ours(8), theirs(8);
    cipher.EncryptECB(plain.data(), ours.data());
    peer_encrypt.ProcessBlock(plain.data(), theirs.data());
    EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
    cipher.DecryptECB(plain.data(), ours.data());
    peer_decrypt.ProcessBlock(plain.data(), theirs.data());
    EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
  }
}

// Crypto++ takes keys of at most 255 bytes.
TEST(Rc5Test, ModesMatchCryptopp) {
  Rc5 cipher;
  checks::ExpectModesMatchCryptopp(cipher, 255, [](const Bytes& key) {
    return std::make_unique<CryptoPP::RC5::Encryption>(key.data(), key.size(), Rc5::kRounds);
  });
}

}  // namespace
}  // namespace quillan
