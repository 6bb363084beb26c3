#include "algorithms/serpent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
using testing::HexToBytes;
using testing::RandomBytes;

// Keys of 4 bits up are taken. The mode round trips run on every key size the class takes.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Serpent",
                             .make = [] { return std::make_unique<Serpent>(); },
                             .id = 26,
                             .algorithm = "Serpent",
                             .max_key_bits = 256,
                             .block_bits = 128,
                             .vector_file = "serpent.vec",
                             .vector_section = "Serpent",
                             .smallest_key_bits = 4,
                             .round_trip_key_bits = {},
                             .round_trip_messages = 3,
                             .round_trip_max_length = 100}),
                         testing::BlockCipherCaseName);

// Subkeys 0 and 32 of the 128-bit test key (padding bit at bit 0 of word 4).
TEST(Serpent, SubkeysMatchPublishedValues) {
  const Bytes key = HexToBytes("ffeeddccbbaa99887766554433221100");
  Serpent::Subkeys subkeys;
  SerpentSubkeys(key.data(), 128, subkeys);
  const std::uint32_t first[4] = {0xd57f32e7, 0xa3cba7ca, 0xa8979cba, 0xd4d39167};
  const std::uint32_t last[4] = {0x1d40ba92, 0x801fd85d, 0xa37a04f0, 0x3c3dc2b5};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(subkeys[0][j], first[j]) << j;
    EXPECT_EQ(subkeys[32][j], last[j]) << j;
  }
}

// The padding bit sits right after the key, also inside a byte: a 252-bit key expands like
// the 256-bit key with bit 28 of word 7 set; a 256-bit key gets no padding bit at all.
TEST(Serpent, PaddingBitFollowsTheKey) {
  std::mt19937 rng(3);
  const Bytes key = RandomBytes(rng, 32);
  const struct {
    std::uint32_t bits;
    int padding_byte;  // -1: none
    std::uint8_t padding_value;
  } cases[] = {{252, 31, 0x10}, {248, 31, 0x01}, {132, 16, 0x10}, {4, 0, 0x10}, {256, -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    Bytes full(32, 0);
    std::copy(key.begin(), key.begin() + c.bits / 8, full.begin());
    if (c.padding_byte >= 0) full[c.padding_byte] = c.padding_value;
    Bytes altered = key;  // bits past the key must not count
    for (std::size_t i = c.bits / 8; i < altered.size(); ++i) altered[i] ^= 0xA5;
    Serpent::Subkeys got, expected;
    SerpentSubkeys(altered.data(), c.bits, got);
    SerpentSubkeys(full.data(), 256, expected);
    EXPECT_EQ(std::memcmp(got, expected, sizeof(got)), 0);
  }
}

}  // namespace
}  // namespace quillan
