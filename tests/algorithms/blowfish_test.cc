/*
 * Runs Blowfish through the shared block-cipher checks and its stored vectors. It also shows that
 * a short key gives a different result from that key padded with zeros to eight bytes.
 */
#include "algorithms/blowfish.h"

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

// The shared checks are bounded by the 448-bit key maximum and the 64-bit block. Known answers
// come from the Blowfish section of blowfish.vec.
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
  // The five key bytes repeat through the key schedule, while the padded key puts zeros in three
  // of each eight positions. So equal outputs would mean the short key had been zero-padded.
  EXPECT_NE(BytesToHex(short_out), BytesToHex(padded_out));
}

}  // namespace
}  // namespace quillan
