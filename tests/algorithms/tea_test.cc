#include "algorithms/tea.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;

// The variant's round expression matches neither TEA nor XTEA of the peer libraries, so it is
// checked against its stored known answer and through the key-size rules and round trips:
// the shared checks are all its tests.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Tea",
                             .make = [] { return std::make_unique<Tea>(); },
                             .id = 25,
                             .algorithm = "Tea",
                             .max_key_bits = 128,
                             .block_bits = 64,
                             .vector_file = "tea.vec",
                             .vector_section = "Tea",
                             .zero_padded_keys = true}),
                         testing::BlockCipherCaseName);

}  // namespace
}  // namespace quillan
