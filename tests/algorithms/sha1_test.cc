#include "algorithms/sha1.h"

#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

std::unique_ptr<Hash> MakeSha1() { return std::make_unique<Sha1>(); }

TEST(Sha1, Identity) {
  const Sha1 hash;
  EXPECT_EQ(hash.Id(), 2);
  EXPECT_EQ(hash.Algorithm(), "SHA1");
  EXPECT_EQ(hash.HashSize(), 160);
}

TEST(Sha1, Vectors) { RunHashVectors("sha1.vec", "SHA-1", MakeSha1); }

TEST(Sha1, KnownAnswerTest) { EXPECT_TRUE(Sha1().KnownAnswerTest()); }

TEST(Sha1, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeSha1); }

TEST(Sha1, PaddingBoundariesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha1, CryptoppDigest<CryptoPP::SHA1>,
                       PaddingBoundaryLengths(64, 56), 1);
}

TEST(Sha1, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha1, CryptoppDigest<CryptoPP::SHA1>, RandomLengths(150, 3000, 2),
                       3);
}

}  // namespace
}  // namespace quillan
