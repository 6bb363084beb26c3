#include "algorithms/cast256.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;

// Keys of 4 bits up are taken; a short key is the longest one with zero bytes at its end.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Cast256",
                             .make = [] { return std::make_unique<Cast256>(); },
                             .id = 15,
                             .algorithm = "Cast256",
                             .max_key_bits = 256,
                             .block_bits = 128,
                             .vector_file = "cast256.vec",
                             .vector_section = "Cast256",
                             .smallest_key_bits = 4,
                             .zero_padded_keys = true,
                             .round_trip_key_bits = {40, 128, 160, 192, 256},
                             .round_trip_messages = 12}),
                         testing::BlockCipherCaseName);

}  // namespace
}  // namespace quillan
