/*
 * Runs the shared block-cipher checks on Twofish: number 6, 128-bit blocks, keys of 4 up to 256
 * bits, and stored vectors. It also pins the first eight entries of each of the four
 * MDS-multiplied q tables to published values. A wrongly built table therefore fails here
 * directly, not only through cipher output.
 */
#include "algorithms/twofish.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;

// Keys of 4 bits up are taken. The mode round trips run on every key size the class takes.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Twofish",
                             .make = [] { return std::make_unique<Twofish>(); },
                             .id = 6,
                             .algorithm = "Twofish",
                             .max_key_bits = 256,
                             .block_bits = 128,
                             .vector_file = "twofish.vec",
                             .vector_section = "Twofish",
                             .smallest_key_bits = 4,
                             .round_trip_key_bits = {},
                             .round_trip_messages = 3,
                             .round_trip_max_length = 100}),
                         testing::BlockCipherCaseName);

// Entries 0..7 of the four MDS-multiplied q tables, as published with the tables.
TEST(Twofish, MdsTablesMatchPublishedValues) {
  // Indexed as expected[table][entry], in the same order as mds[j][x] below.
  const std::uint32_t expected[4][8] = {
      {0xbcbc3275, 0xecec21f3, 0x202043c6, 0xb3b3c9f4, 0xdada03db, 0x02028b7b, 0xe2e22bfb,
       0x9e9efac8},
      {0xa9d93939, 0x67901717, 0xb3719c9c, 0xe8d2a6a6, 0x04050707, 0xfd985252, 0xa3658080,
       0x76dfe4e4},
      {0xbc75bc32, 0xecf3ec21, 0x20c62043, 0xb3f4b3c9, 0xdadbda03, 0x027b028b, 0xe2fbe22b,
       0x9ec89efa},
      {0xd939a9d9, 0x90176790, 0x719cb371, 0xd2a6e8d2, 0x05070405, 0x9852fd98, 0x6580a365,
       0xdfe476df},
  };
  // Mds() is taken by const reference, so the tables are read as the cipher uses them.
  const twofish::MdsTables& mds = twofish::Mds();
  for (int j = 0; j < 4; ++j) {
    // Streams the table and entry indices with each failure, so a mismatch names its cell.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(mds[j][x], expected[j][x]) << j << "," << x;
  }
}

}  // namespace
}  // namespace quillan
