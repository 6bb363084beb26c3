// Random test data from a seeded generator, so that a failing case can be run again.
#ifndef QUILLAN_TESTS_SUPPORT_RANDOM_BYTES_H_
#define QUILLAN_TESTS_SUPPORT_RANDOM_BYTES_H_

#include <cstddef>
#include <random>

#include "support/vector_file.h"

namespace quillan::testing {

// n bytes, one per draw of rng.
Bytes RandomBytes(std::mt19937& rng, std::size_t n);

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_RANDOM_BYTES_H_
