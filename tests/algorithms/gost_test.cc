#include "algorithms/gost.h"

#include <botan/block_cipher.h>
#include <cryptopp/gost.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;
using testing::BytesToHex;

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Gost",
                             .make = [] { return std::make_unique<Gost>(); },
                             .id = 8,
                             .algorithm = "Gost",
                             .max_key_bits = 256,
                             .block_bits = 64,
                             .vector_file = "gost.vec",
                             .vector_section = "Gost",
                             .zero_padded_keys = true}),
                         testing::BlockCipherCaseName);

// Both peers use the same S-box set (Crypto++'s fixed one, Botan's "R3411_94_TestParam") and
// little-endian key and block words, so they take the bytes as they are; a short key is given
// to them zero-padded to 32 bytes, as this class pads it.
TEST(GostTest, AgreesWithPeersOnRandomKeysOfEverySize) {
  std::mt19937 rng(28147);
  auto botan = Botan::BlockCipher::create_or_throw("GOST-28147-89(R3411_94_TestParam)");
  Gost cipher;
  for (std::uint32_t bits = 8; bits <= 256; bits += 4) {
    for (int trial = 0; trial < 4; ++trial) {
      const Bytes key = testing::RandomBytes(rng, 32);
      Bytes padded(32, 0);
      std::copy_n(key.begin(), bits / 8, padded.begin());
      const Bytes plain = testing::RandomBytes(rng, 8);
      SCOPED_TRACE("bits " + std::to_string(bits) + " key " + BytesToHex(key));
      cipher.Init(key.data(), bits);
      CryptoPP::GOST::Encryption cryptopp_encrypt(padded.data(), padded.size());
      CryptoPP::GOST::Decryption cryptopp_decrypt(padded.data(), padded.size());
      botan->set_key(padded.data(), padded.size());

      Bytes ours(8), cryptopp(8), other(8);
      cipher.EncryptECB(plain.data(), ours.data());
      cryptopp_encrypt.ProcessBlock(plain.data(), cryptopp.data());
      botan->encrypt(plain.data(), other.data());
      EXPECT_EQ(BytesToHex(ours), BytesToHex(cryptopp));
      EXPECT_EQ(BytesToHex(ours), BytesToHex(other));

      cipher.DecryptECB(plain.data(), ours.data());
      cryptopp_decrypt.ProcessBlock(plain.data(), cryptopp.data());
      botan->decrypt(plain.data(), other.data());
      EXPECT_EQ(BytesToHex(ours), BytesToHex(cryptopp));
      EXPECT_EQ(BytesToHex(ours), BytesToHex(other));
    }
  }
}

TEST(GostTest, ModesMatchCryptopp) {
  Gost cipher;
  const auto peer = [](const Bytes& key, std::uint32_t,
                       bool) -> std::unique_ptr<CryptoPP::BlockCipher> {
    Bytes padded(32, 0);
    std::copy(key.begin(), key.end(), padded.begin());
    return std::make_unique<CryptoPP::GOST::Encryption>(padded.data(), padded.size());
  };
  testing::ExpectModesMatchPeer(cipher, peer, 0, 13, 16);
}

}  // namespace
}  // namespace quillan
