#include "algorithms/blowfish.h"

#include <cryptopp/blowfish.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;

// Crypto++ takes keys of 4 to 56 bytes. Blowfish cycles the key bytes, so a shorter key acts
// exactly as the same key repeated up to four bytes or more.
std::unique_ptr<CryptoPP::BlockCipher> PeerBlowfish(const Bytes& key, std::uint32_t,
                                                    bool encrypt) {
  Bytes k = key;
  while (k.size() < 4) k.insert(k.end(), key.begin(), key.end());
  if (encrypt) return std::make_unique<CryptoPP::Blowfish::Encryption>(k.data(), k.size());
  return std::make_unique<CryptoPP::Blowfish::Decryption>(k.data(), k.size());
}

TEST(BlowfishTest, Vectors) {
  testing::RunBlockCipherVectors("blowfish.vec", "Blowfish",
                                 [] { return std::make_unique<Blowfish>(); });
}

TEST(BlowfishTest, IdentityAndSelfTest) {
  Blowfish cipher;
  EXPECT_EQ(cipher.Id(), 5);
  EXPECT_EQ(cipher.Algorithm(), "Blowfish");
  EXPECT_EQ(cipher.MaxKeySize(), 448u);
  EXPECT_EQ(cipher.BlockSize(), 64u);
  EXPECT_TRUE(cipher.KnownAnswerTest());
  EXPECT_FALSE(cipher.Initialized());
}

TEST(BlowfishTest, ShortKeyIsCycledNotPadded) {
  const Bytes key = HexToBytes("f0e1d2c3b4");
  const Bytes padded = HexToBytes("f0e1d2c3b4000000");
  const Bytes plain = HexToBytes("fedcba9876543210");
  Bytes short_out(8);
  Bytes padded_out(8);
  Blowfish cipher;
  cipher.Init(key.data(), 40);
  cipher.EncryptECB(plain.data(), short_out.data());
  cipher.Init(padded.data(), 64);
  cipher.EncryptECB(plain.data(), padded_out.data());
  EXPECT_NE(BytesToHex(short_out), BytesToHex(padded_out));
}

TEST(BlowfishTest, KeyWithoutBytesRefused) {
  Blowfish cipher;
  testing::ExpectSubByteKeyRefused(cipher);
}

TEST(BlowfishTest, MatchesCryptoppOnEveryKeySize) {
  Blowfish cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, PeerBlowfish);
}

TEST(BlowfishTest, FrameModesMatchCryptopp) {
  Blowfish cipher;
  for (std::uint32_t bits : {40u, 160u, 448u}) {
    testing::ExpectModesMatchPeer(cipher, PeerBlowfish, bits);
  }
}

}  // namespace
}  // namespace quillan
