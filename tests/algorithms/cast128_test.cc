/*
 * Runs Cast128 through the shared block-cipher checks with its id, name, key and block sizes and
 * its section of cast128.vec. It also encrypts one block under a 10-byte and an 11-byte key, each
 * beside its zero-padded 16-byte form, to show where the round count changes.
 */
#include "algorithms/cast128.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;

// A fresh Cast128 per call, so no key state carries from one comparison to the next; bits is
// passed as given, which lets the 80- and 88-bit calls run under their own round counts.
Bytes Encrypt(const Bytes& key, std::uint32_t bits, const Bytes& plain) {
  Cast128 cipher;
  cipher.Init(key.data(), bits);
  Bytes out(8);
  cipher.EncryptECB(plain.data(), out.data());
  return out;
}

// The empty prefix leaves the test names to BlockCipherCaseName.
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
// bytes run 16 over the key zero-padded to 16 (block_cipher_peer_test.cc holds both keys to
// the peer library).
TEST(Cast128Test, RoundCountFollowsGivenKeyLength) {
  const Bytes plain = HexToBytes("0123456789abcdef");
  const Bytes key10 = HexToBytes("01234567123456782345");
  Bytes key10_padded = key10;
  // Six zero bytes follow the ten key bytes, making the 16-byte form that is encrypted as a
  // 128-bit key.
  key10_padded.resize(16, 0);
  const Bytes key11 = HexToBytes("0123456712345678234567");
  Bytes key11_padded = key11;
  key11_padded.resize(16, 0);

  // Comparing hex strings makes a failure print both blocks in readable form.
  EXPECT_NE(BytesToHex(Encrypt(key10, 80, plain)), BytesToHex(Encrypt(key10_padded, 128, plain)));
  EXPECT_EQ(BytesToHex(Encrypt(key11, 88, plain)), BytesToHex(Encrypt(key11_padded, 128, plain)));
}

}  // namespace
}  // namespace quillan
