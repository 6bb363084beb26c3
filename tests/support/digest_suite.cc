#include "support/digest_suite.h"

#include <algorithm>
#include <vector>

#include "support/vector_file.h"

namespace quillan::testing {

std::string DigestCaseName(const ::testing::TestParamInfo<DigestCase>& info) {
  return info.param.name;
}

void PrintTo(const DigestCase& c, std::ostream* os) { *os << c.name; }

namespace {

Bytes Finish(Hash& hash) {
  Bytes digest(static_cast<std::size_t>(hash.HashSize()) / 8);
  hash.Final(digest.data());
  return digest;
}

TEST_P(DigestChecks, Identity) {
  const DigestCase& c = GetParam();
  auto hash = c.make();
  EXPECT_EQ(hash->Id(), c.id);
  EXPECT_EQ(hash->Algorithm(), c.algorithm);
  EXPECT_EQ(hash->HashSize(), c.hash_bits);
  EXPECT_FALSE(hash->Initialized());
}

TEST_P(DigestChecks, KnownAnswers) {
  const DigestCase& c = GetParam();
  RunHashVectors(c.vector_file, c.vector_section, c.make);
  if (c.known_answer_test) {
    EXPECT_TRUE(c.make()->KnownAnswerTest());
  }
}

// Each known answer again over updates of one fixed size, for sizes around the 64- and
// 128-byte blocks, so that the buffered tail meets every kind of piece.
TEST_P(DigestChecks, ChunkedUpdates) {
  const DigestCase& c = GetParam();
  auto hash = c.make();
  for (const HashVector& vector : LoadHashVectors(c.vector_file, c.vector_section)) {
    for (const std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
      SCOPED_TRACE(vector.label + ", pieces of " + std::to_string(piece));
      hash->Init();
      for (std::size_t pos = 0; pos < vector.message.size(); pos += piece) {
        hash->Update(vector.message.data() + pos,
                     std::min(piece, vector.message.size() - pos));
      }
      EXPECT_EQ(BytesToHex(Finish(*hash)), vector.expected);
    }
  }
}

// One object digests every known message in turn, forwards and backwards, so nothing of one
// message may survive Final into the next; Init and Wipe half way through a message drop it.
TEST_P(DigestChecks, ReuseAfterFinal) {
  const DigestCase& c = GetParam();
  std::vector<HashVector> vectors = LoadHashVectors(c.vector_file, c.vector_section);
  auto hash = c.make();
  for (int pass = 0; pass < 2; ++pass) {
    for (const HashVector& vector : vectors) {
      SCOPED_TRACE(vector.label);
      hash->Init();
      hash->Update(vector.message.data(), vector.message.size());
      EXPECT_EQ(BytesToHex(Finish(*hash)), vector.expected);
    }
    std::reverse(vectors.begin(), vectors.end());
  }
  const Bytes interrupted(200, 0xa7);
  for (const HashVector& vector : vectors) {
    SCOPED_TRACE(vector.label + " after a dropped message");
    hash->Init();
    hash->Update(interrupted.data(), 1 + vector.message.size() % interrupted.size());
    hash->Init();
    hash->Update(vector.message.data(), vector.message.size());
    EXPECT_EQ(BytesToHex(Finish(*hash)), vector.expected);
    hash->Init();
    hash->Update(interrupted.data(), interrupted.size());
    hash->Wipe();
    hash->Init();
    hash->Update(vector.message.data(), vector.message.size());
    EXPECT_EQ(BytesToHex(Finish(*hash)), vector.expected);
  }
}

TEST_P(DigestChecks, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(GetParam().make); }

}  // namespace

}  // namespace quillan::testing
