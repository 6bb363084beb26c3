/*
 * Runs the shared block-cipher checks on RC2 through a single case: a factory that makes fresh Rc2
 * objects, the id and name they must report, the 1024-bit key limit, the 64-bit block, and the Rc2
 * section of rc2.vec.
 */
#include "algorithms/rc2.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Rc2",
                             .make = [] { return std::make_unique<Rc2>(); },
                             .id = 1,
                             .algorithm = "RC2",
                             .max_key_bits = 1024,
                             .block_bits = 64,
                             .vector_file = "rc2.vec",
                             .vector_section = "Rc2"}),
                         testing::BlockCipherCaseName);

}  // namespace
}  // namespace quillan
