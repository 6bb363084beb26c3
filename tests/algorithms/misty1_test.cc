/*
 * Runs the shared block-cipher checks on Misty1 through one suite instance. The instance gives a
 * factory for fresh objects, the id and name, a 64-bit block, keys up to 128 bits, and the
 * "Misty1" section of misty1.vec.
 */
#include "algorithms/misty1.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;

// zero_padded_keys declares that a short key acts like that key padded with zero bytes.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Misty1",
                             .make = [] { return std::make_unique<Misty1>(); },
                             .id = 11,
                             .algorithm = "Misty1",
                             .max_key_bits = 128,
                             .block_bits = 64,
                             .vector_file = "misty1.vec",
                             .vector_section = "Misty1",
                             .zero_padded_keys = true}),
                         testing::BlockCipherCaseName);

}  // namespace
}  // namespace quillan
