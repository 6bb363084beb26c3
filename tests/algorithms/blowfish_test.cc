#include "algorithms/blowfish.h"

#include <cryptopp/blowfish.h>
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

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Blowfish",
                             .make = [] { return std::make_unique<Blowfish>(); },
                             .id = 5,
                             .algorithm = "Blowfish",
                             .max_key_bits = 448,
                             .block_bits = 64,
                             .vector_file = "blowfish.vec",
                             .vector_section = "Blowfish"}),
                         testing::BlockCipherCaseName);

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
