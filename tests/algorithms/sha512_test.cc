// The forms of SHA-512's compression (portable, AVX2, AVX-512): the class runs the widest
// form the processor has, so each form runs on its own through the shared digest checks, and
// the vector forms are held to the portable one. SHA-384 and SHA-512 themselves are rows of
// digest_test.cc.
#include "algorithms/sha512.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "digest_forms.h"
#include "support/digest_suite.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::DigestCase;
using testing::DigestChecks;
using testing::RandomBytes;

std::vector<DigestCase> FormCases() {
  std::vector<DigestCase> cases;
  for (const testing::DigestForm& form : testing::Usable(testing::Sha512Forms())) {
    cases.push_back({.name = form.name,
                     .make = form.make,
                     .id = -1,
                     .algorithm = "",
                     .hash_bits = 512,
                     .vector_file = "sha512.vec",
                     .vector_section = "SHA-512",
                     .known_answer_test = false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(, DigestChecks, ::testing::ValuesIn(FormCases()),
                         testing::DigestCaseName);

// Each vector form against the portable one on random states and runs of 0 to 13 blocks (every
// short tail after whole groups of two and four), then a few long runs of up to 63, at every
// alignment.
TEST(Sha512, VectorCompressionsMatchPortable) {
  for (const testing::Sha512Path& path : testing::Sha512Paths()) {
    if (!path.usable || path.compress == sha512_internal::CompressPortable) continue;
    std::mt19937 rng(41);
    for (int round = 0; round < 300; ++round) {
      std::uint64_t portable[8];
      std::uint64_t vector[8];
      for (int i = 0; i < 8; ++i) {
        portable[i] = vector[i] = (std::uint64_t{rng()} << 32) | rng();
      }
      const std::size_t count = round < 280 ? rng() % 14 : 14 + rng() % 50;
      const std::size_t offset = rng() % 16;
      const Bytes buffer = RandomBytes(rng, offset + 128 * count);
      sha512_internal::CompressPortable(portable, buffer.data() + offset, count);
      path.compress(vector, buffer.data() + offset, count);
      EXPECT_EQ(0, std::memcmp(portable, vector, sizeof(vector)))
          << path.name << ", round " << round << ", " << count << " blocks at offset " << offset;
    }
  }
}

}  // namespace
}  // namespace quillan
