#include "algorithms/rc2.h"

#include <cryptopp/rc2.h>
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

// Crypto++'s RC2 with the same effective key length and the key at its own length.
std::unique_ptr<CryptoPP::BlockCipher> PeerRc2(const Bytes& key, std::uint32_t, bool encrypt) {
  if (encrypt) return std::make_unique<CryptoPP::RC2::Encryption>(key.data(), key.size(), 1024);
  return std::make_unique<CryptoPP::RC2::Decryption>(key.data(), key.size(), 1024);
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Rc2",
                             .make = [] { return std::make_unique<Rc2>(); },
                             .id = 1,
                             .algorithm = "RC2",
                             .max_key_bits = 1024,
                             .block_bits = 64,
                             .vector_file = "rc2.vec",
                             .vector_section = "Rc2"}),
                         testing::BlockCipherCaseName);

// The sweep runs up to the 128-byte key, where the expansion loop is empty and only byte 0
// goes through PITABLE.
TEST(Rc2Test, MatchesCryptoppOnEveryKeySize) {
  Rc2 cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, PeerRc2);
}

TEST(Rc2Test, FrameModesMatchCryptopp) {
  Rc2 cipher;
  for (std::uint32_t bits : {8u, 128u, 1024u}) testing::ExpectModesMatchPeer(cipher, PeerRc2, bits);
}

}  // namespace
}  // namespace quillan
