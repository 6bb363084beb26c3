/*
 * Runs the shared block-cipher checks on RC5 (id 3, keys up to 2048 bits, 64-bit block, vectors
 * from the Rc5 section of rc5.vec) and checks that the 256th byte of a longest key takes part in
 * keying.
 */
#include "algorithms/rc5.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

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
                             .name = "Rc5",
                             .make = [] { return std::make_unique<Rc5>(); },
                             .id = 3,
                             .algorithm = "RC5",
                             .max_key_bits = 2048,
                             .block_bits = 64,
                             .vector_file = "rc5.vec",
                             .vector_section = "Rc5"}),
                         testing::BlockCipherCaseName);

// The longest key counts to its last byte (the peer library stops at 255 bytes).
TEST(Rc5Test, LongestKeyCountsToItsLastByte) {
  std::mt19937 rng(5);
  // 256 bytes is the 2048-bit key limit.
  Bytes key = testing::RandomBytes(rng, 256);
  const Bytes plain = testing::RandomBytes(rng, 8);
  Rc5 cipher;
  Bytes first(8), second(8);
  cipher.Init(key.data(), 2048);
  cipher.EncryptECB(plain.data(), first.data());
  // Flips one bit of the last byte only and re-keys the same object, so a different block can come
  // only from byte 255.
  key[255] ^= 1;
  cipher.Init(key.data(), 2048);
  cipher.EncryptECB(plain.data(), second.data());
  EXPECT_NE(BytesToHex(first), BytesToHex(second));
}

}  // namespace
}  // namespace quillan
