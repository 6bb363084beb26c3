#include "algorithms/cast128.h"

#include <cryptopp/cast.h>
#include <gtest/gtest.h>

#include <algorithm>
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

std::unique_ptr<CryptoPP::BlockCipher> PeerWithKey(const Bytes& k, bool encrypt) {
  if (encrypt) return std::make_unique<CryptoPP::CAST128::Encryption>(k.data(), k.size());
  return std::make_unique<CryptoPP::CAST128::Decryption>(k.data(), k.size());
}

// Crypto++ takes 5 to 16 bytes and applies the same 12/16-round rule to the length it is
// given. Keys of 11 bytes or more go over padded to 16 (same 16 rounds), shorter ones padded
// to at least 5 (same 12 rounds).
std::unique_ptr<CryptoPP::BlockCipher> PeerCast128(const Bytes& key, std::uint32_t,
                                                   bool encrypt) {
  Bytes k = key;
  k.resize(key.size() > 10 ? 16 : std::max<std::size_t>(key.size(), 5), 0);
  return PeerWithKey(k, encrypt);
}

Bytes Encrypt(const Bytes& key, std::uint32_t bits, const Bytes& plain) {
  Cast128 cipher;
  cipher.Init(key.data(), bits);
  Bytes out(8);
  cipher.EncryptECB(plain.data(), out.data());
  return out;
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Cast128",
                             .make = [] { return std::make_unique<Cast128>(); },
                             .id = 7,
                             .algorithm = "Cast128",
                             .max_key_bits = 128,
                             .block_bits = 64,
                             .vector_file = "cast128.vec",
                             .vector_section = "Cast128"}),
                         testing::BlockCipherCaseName);

// The round count follows the byte count of the key as given: 10 bytes run 12 rounds, 11
// bytes run 16 over the key zero-padded to 16.
TEST(Cast128Test, RoundCountFollowsGivenKeyLength) {
  const Bytes plain = HexToBytes("0123456789abcdef");
  const Bytes key10 = HexToBytes("01234567123456782345");
  Bytes key10_padded = key10;
  key10_padded.resize(16, 0);
  const Bytes key11 = HexToBytes("0123456712345678234567");
  Bytes key11_padded = key11;
  key11_padded.resize(16, 0);

  Bytes theirs(8);
  PeerWithKey(key10, true)->ProcessBlock(plain.data(), theirs.data());
  EXPECT_EQ(BytesToHex(Encrypt(key10, 80, plain)), BytesToHex(theirs));
  EXPECT_NE(BytesToHex(Encrypt(key10, 80, plain)), BytesToHex(Encrypt(key10_padded, 128, plain)));

  PeerWithKey(key11_padded, true)->ProcessBlock(plain.data(), theirs.data());
  EXPECT_EQ(BytesToHex(Encrypt(key11, 88, plain)), BytesToHex(theirs));
  EXPECT_EQ(BytesToHex(Encrypt(key11, 88, plain)), BytesToHex(Encrypt(key11_padded, 128, plain)));
}

TEST(Cast128Test, MatchesCryptoppOnEveryKeySize) {
  Cast128 cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, PeerCast128);
}

TEST(Cast128Test, FrameModesMatchCryptopp) {
  Cast128 cipher;
  for (std::uint32_t bits : {40u, 128u}) testing::ExpectModesMatchPeer(cipher, PeerCast128, bits);
}

}  // namespace
}  // namespace quillan
