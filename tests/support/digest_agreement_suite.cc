// The DigestAgreement suite, apart from DigestChecks so that a program instantiating one of
// them does not register the other's tests.
#include "support/digest_suite.h"

namespace quillan::testing {

std::string DigestReferenceCaseName(const ::testing::TestParamInfo<DigestReferenceCase>& info) {
  return info.param.name;
}

void PrintTo(const DigestReferenceCase& c, std::ostream* os) { *os << c.name; }

namespace {

TEST_P(DigestAgreement, PaddingBoundaries) {
  const DigestReferenceCase& c = GetParam();
  ExpectAgreesWithReference(c.make, c.reference,
                            PaddingBoundaryLengths(c.block_bytes, c.length_start),
                            c.boundary_seed);
}

TEST_P(DigestAgreement, RandomMessages) {
  const DigestReferenceCase& c = GetParam();
  ExpectAgreesWithReference(
      c.make, c.reference,
      RandomLengths(c.random_count, c.random_max_length, c.random_lengths_seed), c.random_seed);
}

}  // namespace

}  // namespace quillan::testing
