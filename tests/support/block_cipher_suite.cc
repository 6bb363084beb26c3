/*
 * This suite runs the shared checks once for each BlockCipherCase row. Each test builds its own
 * objects from the row's factory, and the row's fields choose the vector file and section, the
 * refused key sizes, and which key sizes and message counts the mode round trips use.
 */
#include "support/block_cipher_suite.h"

#include "cryptolib/frame/errors.h"
#include "support/vector_file.h"

namespace quillan::testing {

// The case name becomes the test name's suffix, so it must be made of letters and digits.
std::string BlockCipherCaseName(const ::testing::TestParamInfo<BlockCipherCase>& info) {
  return info.param.name;
}

void PrintTo(const BlockCipherCase& c, std::ostream* os) { *os << c.name; }

namespace {

TEST_P(BlockCipherChecks, Identity) {
  const BlockCipherCase& c = GetParam();
  auto cipher = c.make();
  EXPECT_EQ(cipher->Id(), c.id);
  EXPECT_EQ(cipher->Algorithm(), c.algorithm);
  EXPECT_EQ(cipher->MaxKeySize(), c.max_key_bits);
  EXPECT_EQ(cipher->BlockSize(), c.block_bits);
  // A newly made object reports CBC as its mode and holds no key.
  EXPECT_EQ(cipher->CipherMode(), ChainMode::kCBC);
  EXPECT_FALSE(cipher->Initialized());
}

TEST_P(BlockCipherChecks, KnownAnswers) {
  const BlockCipherCase& c = GetParam();
  RunBlockCipherVectors(c.vector_file, c.vector_section, c.make);
  EXPECT_TRUE(c.make()->KnownAnswerTest());
}

TEST_P(BlockCipherChecks, KeySizes) {
  const BlockCipherCase& c = GetParam();
  auto cipher = c.make();
  ExpectKeySizeLimits(*cipher, c.smallest_key_bits);
  // Only classes whose schedule has a fixed length are checked for zero-padded short keys.
  if (c.zero_padded_keys) ExpectShortKeysZeroPadded(c.make);
}

TEST_P(BlockCipherChecks, ModeRoundTrips) {
  const BlockCipherCase& c = GetParam();
  std::vector<std::uint32_t> sizes = c.round_trip_key_bits;
  // An empty list expands to every accepted size from smallest_key_bits up.
  if (sizes.empty()) {
    for (std::uint32_t bits : AcceptedKeySizes(*c.make())) {
      if (bits >= c.smallest_key_bits) sizes.push_back(bits);
    }
  }
  for (std::uint32_t bits : sizes) {
    // Random keys of whole bytes run from their own seed; each fixed size from its size.
    const std::uint32_t seed = bits == 0 ? 11 : bits;
    CheckModeRoundTrips(c.make, bits, seed, c.round_trip_messages, c.round_trip_max_length);
  }
}

}  // namespace

}  // namespace quillan::testing
