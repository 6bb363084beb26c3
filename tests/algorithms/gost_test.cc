/*
 * Runs the shared block-cipher checks on Gost through one suite instance. The instance gives a
 * factory for fresh objects, the id and name, a 64-bit block, keys up to 256 bits, and the "Gost"
 * section of gost.vec.
 */
#include "algorithms/gost.h"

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
                             .name = "Gost",
                             .make = [] { return std::make_unique<Gost>(); },
                             .id = 8,
                             .algorithm = "Gost",
                             .max_key_bits = 256,
                             .block_bits = 64,
                             .vector_file = "gost.vec",
                             .vector_section = "Gost",
                             .zero_padded_keys = true}),
                         testing::BlockCipherCaseName);

}  // namespace
}  // namespace quillan
