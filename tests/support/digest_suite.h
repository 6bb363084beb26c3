// The checks that every digest's tests share, as parameterised suites beside the block cipher
// one. DigestChecks takes a row per class: its identity, its known answers (the vector file and
// the class's own self-test), the same answers over updates of every piece size, one object
// reused for message after message, and refusal of work outside Init .. Final. DigestAgreement
// takes a row per digest and reference (another library's digest, or a model of the algorithm):
// messages around the padding limits and of random lengths, fed whole and in random pieces.
//
//   INSTANTIATE_TEST_SUITE_P(, DigestChecks, ::testing::Values(DigestCase{...}), DigestCaseName);
#ifndef QUILLAN_TESTS_SUPPORT_DIGEST_SUITE_H_
#define QUILLAN_TESTS_SUPPORT_DIGEST_SUITE_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "support/digest_checks.h"

namespace quillan::testing {

struct DigestCase {
  // The test's name within the suite (letters and digits): "Sha256", "Sha1Portable".
  std::string name;
  HashMaker make;

  // Identity: what the class reports (-1 and "" for a stand-in that has none).
  std::int32_t id;
  std::string algorithm;
  std::int32_t hash_bits;

  // Known answers: the section of tests/vectors/<vector_file>.
  std::string vector_file;
  std::string vector_section;

  // Whether the class has a self-test of its own (stand-ins made from one part have none).
  bool known_answer_test = true;
};

class DigestChecks : public ::testing::TestWithParam<DigestCase> {};

std::string DigestCaseName(const ::testing::TestParamInfo<DigestCase>& info);
void PrintTo(const DigestCase& c, std::ostream* os);

struct DigestReferenceCase {
  std::string name;
  HashMaker make;
  DigestFunction reference;

  // The padding limits: the block, and where the length field starts in the last block.
  std::size_t block_bytes = 64;
  std::size_t length_start = 56;
  std::uint32_t boundary_seed = 1;

  // Random messages: random_count lengths of 0 to random_max_length drawn from
  // random_lengths_seed, their bytes and pieces from random_seed.
  std::size_t random_count = 150;
  std::size_t random_max_length = 3000;
  std::uint32_t random_lengths_seed = 2;
  std::uint32_t random_seed = 3;
};

class DigestAgreement : public ::testing::TestWithParam<DigestReferenceCase> {};

std::string DigestReferenceCaseName(const ::testing::TestParamInfo<DigestReferenceCase>& info);
void PrintTo(const DigestReferenceCase& c, std::ostream* os);

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_DIGEST_SUITE_H_
