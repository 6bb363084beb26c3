#include "algorithms/rc6.h"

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
using testing::RandomBytes;

// A 4-bit key is taken: it is the empty key.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Rc6",
                             .make = [] { return std::make_unique<Rc6>(); },
                             .id = 4,
                             .algorithm = "RC6",
                             .max_key_bits = 2048,
                             .block_bits = 128,
                             .vector_file = "rc6.vec",
                             .vector_section = "Rc6",
                             .smallest_key_bits = 4,
                             .round_trip_key_bits = {8, 128, 160, 256, 2048},
                             .round_trip_messages = 12}),
                         testing::BlockCipherCaseName);

// The key buffer is 256 bytes of zeros under the key, so a key's trailing zero bytes only
// change the word count c: a 255-byte key and the same key with a zero byte appended give
// the same 64 words.
TEST(Rc6, TrailingZeroByteWithinTheLastWordChangesNothing) {
  std::mt19937 rng(44);
  Bytes key = RandomBytes(rng, 255);
  Rc6 a, b;
  a.Init(key.data(), 255 * 8);
  key.push_back(0);
  b.Init(key.data(), 256 * 8);
  const Bytes block = RandomBytes(rng, 16);
  Bytes out_a(16), out_b(16);
  a.EncryptECB(block.data(), out_a.data());
  b.EncryptECB(block.data(), out_b.data());
  EXPECT_EQ(BytesToHex(out_a), BytesToHex(out_b));
}

}  // namespace
}  // namespace quillan
