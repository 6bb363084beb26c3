#include "algorithms/sha512.h"

#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

std::unique_ptr<Hash> MakeSha384() { return std::make_unique<Sha384>(); }

TEST(Sha384, Identity) {
  const Sha384 hash;
  EXPECT_EQ(hash.Id(), 29);
  EXPECT_EQ(hash.Algorithm(), "SHA384");
  EXPECT_EQ(hash.HashSize(), 384);
}

TEST(Sha384, Vectors) { RunHashVectors("sha512.vec", "SHA-384", MakeSha384); }

TEST(Sha384, KnownAnswerTest) { EXPECT_TRUE(Sha384().KnownAnswerTest()); }

TEST(Sha384, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeSha384); }

TEST(Sha384, PaddingBoundariesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha384, CryptoppDigest<CryptoPP::SHA384>,
                       PaddingBoundaryLengths(128, 112), 1);
}

TEST(Sha384, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha384, CryptoppDigest<CryptoPP::SHA384>, RandomLengths(150, 3000, 2),
                       3);
}

std::unique_ptr<Hash> MakeSha512() { return std::make_unique<Sha512>(); }

TEST(Sha512, Identity) {
  const Sha512 hash;
  EXPECT_EQ(hash.Id(), 30);
  EXPECT_EQ(hash.Algorithm(), "SHA512");
  EXPECT_EQ(hash.HashSize(), 512);
}

TEST(Sha512, Vectors) { RunHashVectors("sha512.vec", "SHA-512", MakeSha512); }

TEST(Sha512, KnownAnswerTest) { EXPECT_TRUE(Sha512().KnownAnswerTest()); }

TEST(Sha512, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeSha512); }

TEST(Sha512, PaddingBoundariesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha512, CryptoppDigest<CryptoPP::SHA512>,
                       PaddingBoundaryLengths(128, 112), 11);
}

TEST(Sha512, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeSha512, CryptoppDigest<CryptoPP::SHA512>, RandomLengths(150, 3000, 12),
                       13);
}

}  // namespace
}  // namespace quillan
