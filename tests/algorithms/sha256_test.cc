#include "algorithms/sha256.h"

#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

std::unique_ptr<Hash> MakeSha256() { return std::make_unique<Sha256>(); }

TEST(Sha256, Identity) {
  const Sha256 hash;
  EXPECT_EQ(hash.Id(), 28);
  EXPECT_EQ(hash.Algorithm(), "SHA256");
  EXPECT_EQ(hash.HashSize(), 256);
}

TEST(Sha256, Vectors) { RunHashVectors("sha256.vec", "SHA-256", MakeSha256); }

TEST(Sha256, KnownAnswerTest) { EXPECT_TRUE(Sha256().KnownAnswerTest()); }

TEST(Sha256, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeSha256); }

TEST(Sha256, PaddingBoundariesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha256, CryptoppDigest<CryptoPP::SHA256>,
                       PaddingBoundaryLengths(64, 56), 1);
}

TEST(Sha256, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha256, CryptoppDigest<CryptoPP::SHA256>, RandomLengths(150, 3000, 2),
                       3);
}

}  // namespace
}  // namespace quillan
