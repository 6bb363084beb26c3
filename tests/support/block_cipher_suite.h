// The checks that every block cipher's tests share, as one parameterised suite: the class's
// identity, its known answers (the vector file and the class's own self-test), the key sizes it
// takes and refuses, and round trips through the five chaining modes. A cipher's test file
// instantiates the suite with a row per class and keeps only its algorithm's own cases (the
// comparisons with other libraries are rows of tests/algorithms/block_cipher_peer_test.cc):
//
//   INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks, ::testing::Values(BlockCipherCase{...}),
//                            BlockCipherCaseName);
#ifndef QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_SUITE_H_
#define QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_SUITE_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/block_cipher_checks.h"

namespace quillan::testing {

struct BlockCipherCase {
  // The test's name within the suite (letters and digits): "Blowfish", "RijndaelTables".
  std::string name;
  BlockCipherFactory make;

  // Identity: what the class reports.
  std::int32_t id;
  std::string algorithm;
  std::uint32_t max_key_bits;
  std::uint32_t block_bits;

  // Known answers: the section of tests/vectors/<vector_file>.
  std::string vector_file;
  std::string vector_section;

  // Key sizes: the smallest the schedule takes (smaller ones are refused), and whether a
  // shorter key acts as the longest one padded with zero bytes (a fixed-length schedule).
  std::uint32_t smallest_key_bits = 8;
  bool zero_padded_keys = false;

  // Mode round trips: each key size in turn (0: random keys of whole bytes; none: every size
  // the class takes from smallest_key_bits), with this many messages per mode of up to
  // max_length bytes.
  std::vector<std::uint32_t> round_trip_key_bits = {0};
  int round_trip_messages = 40;
  std::size_t round_trip_max_length = 300;
};

class BlockCipherChecks : public ::testing::TestWithParam<BlockCipherCase> {};

// The case's name, for the test names ctest lists.
std::string BlockCipherCaseName(const ::testing::TestParamInfo<BlockCipherCase>& info);

// Google Test shows a case by its name (not by the bytes of the structure).
void PrintTo(const BlockCipherCase& c, std::ostream* os);

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_SUITE_H_
