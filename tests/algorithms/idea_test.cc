/*
 * Runs the shared block-cipher checks on Idea through one suite instance. The instance gives a
 * factory for fresh objects, the id and the name "IDEA", a 64-bit block, keys up to 128 bits, and
 * the "Idea" section of idea.vec.
 */
#include "algorithms/idea.h"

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
                             .name = "Idea",
                             .make = [] { return std::make_unique<Idea>(); },
                             .id = 12,
                             .algorithm = "IDEA",
                             .max_key_bits = 128,
                             .block_bits = 64,
                             .vector_file = "idea.vec",
                             .vector_section = "Idea",
                             .zero_padded_keys = true}),
                         testing::BlockCipherCaseName);

}  // namespace
}  // namespace quillan
