#include "algorithms/rc5.h"

#include <cryptopp/rc5.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;
using testing::BytesToHex;

// Crypto++'s RC5 keys with the bytes given, unpadded, as this class does.
std::unique_ptr<CryptoPP::BlockCipher> PeerRc5(const Bytes& key, std::uint32_t, bool encrypt) {
  if (encrypt) {
    return std::make_unique<CryptoPP::RC5::Encryption>(key.data(), key.size(), Rc5::kRounds);
  }
  return std::make_unique<CryptoPP::RC5::Decryption>(key.data(), key.size(), Rc5::kRounds);
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Rc5",
                             .make = [] { return std::make_unique<Rc5>(); },
                             .id = 3,
                             .algorithm = "RC5",
                             .max_key_bits = 2048,
                             .block_bits = 64,
                             .vector_file = "rc5.vec",
                             .vector_section = "Rc5"}),
                         testing::BlockCipherCaseName);

// The longest key counts to its last byte (the peer below stops at 255 bytes).
TEST(Rc5Test, LongestKeyCountsToItsLastByte) {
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
