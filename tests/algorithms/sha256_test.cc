// The two forms of SHA-256's compression: the class uses the SHA extensions where the
// processor has them, so the plain form runs on its own as well, through the shared digest
// checks, and the two forms must give the same states. The class itself is a row of
// digest_test.cc.
#include "algorithms/sha256.h"

#include <gtest/gtest.h>

#include <vector>

#include "digest_forms.h"
#include "support/digest_checks.h"
#include "support/digest_suite.h"

namespace quillan {
namespace {

using testing::DigestCase;
using testing::DigestChecks;

std::vector<DigestCase> FormCases() {
  std::vector<DigestCase> cases;
  for (const testing::DigestForm& form : testing::Usable(testing::Sha256Forms())) {
    cases.push_back({.name = form.name,
                     .make = form.make,
                     .id = -1,
                     .algorithm = "",
                     .hash_bits = 256,
                     .vector_file = "sha256.vec",
                     .vector_section = "SHA-256",
                     .known_answer_test = false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(, DigestChecks, ::testing::ValuesIn(FormCases()),
                         testing::DigestCaseName);

TEST(Sha256, CompressionFormsGiveTheSameStates) {
  if (!sha256_internal::ShaExtensionsUsable()) {
    GTEST_SKIP() << "this processor has no SHA extensions";
  }
  testing::ExpectSameCompression<8>(sha256_internal::CompressPortable,
                                    sha256_internal::CompressWithShaExtensions, 34);
}

}  // namespace
}  // namespace quillan
