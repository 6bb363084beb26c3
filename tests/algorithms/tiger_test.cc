/*
 * Checks the Tiger hash class. It tests the fixed identity (number 18, its name, a 192-bit size),
 * the stored vectors and its known-answer test. It also checks that the class refuses to work
 * before initialisation and that it agrees with Crypto++'s Tiger at padding-boundary lengths and
 * on random lengths.
 */
#include "algorithms/tiger.h"

#include <cryptopp/tiger.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

// Factory the shared digest checks take instead of a ready instance.
std::unique_ptr<Hash> MakeTiger() { return std::make_unique<Tiger>(); }

TEST(Tiger, Identity) {
  const Tiger hash;
  EXPECT_EQ(hash.Id(), 18);
  EXPECT_EQ(hash.Algorithm(), "Tiger");
  EXPECT_EQ(hash.HashSize(), 192);
}

TEST(Tiger, Vectors) { RunHashVectors("tiger.vec", "Tiger", MakeTiger); }

TEST(Tiger, KnownAnswerTest) { EXPECT_TRUE(Tiger().KnownAnswerTest()); }

TEST(Tiger, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeTiger); }

TEST(Tiger, PaddingBoundariesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeTiger, CryptoppDigest<CryptoPP::Tiger>,
                       PaddingBoundaryLengths(64, 56), 1);
}

TEST(Tiger, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeTiger, CryptoppDigest<CryptoPP::Tiger>, RandomLengths(150, 3000, 2),
                       3);
}

}  // namespace
}  // namespace quillan
