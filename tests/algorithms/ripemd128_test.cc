/*
 * Checks the RIPEMD-128 hash class. It tests the fixed identity (number 27, its name, a 128-bit
 * size), the stored test vectors and the class's own known-answer test. It also checks that the
 * class refuses to work before initialisation and that it agrees with Crypto++'s RIPEMD128 at
 * padding-boundary lengths and on random message lengths.
 */
#include "algorithms/ripemd128.h"

#include <cryptopp/ripemd.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

// Factory the shared digest checks take instead of a ready instance.
std::unique_ptr<Hash> MakeRipemd128() { return std::make_unique<Ripemd128>(); }

TEST(Ripemd128, Identity) {
  const Ripemd128 hash;
  EXPECT_EQ(hash.Id(), 27);
  EXPECT_EQ(hash.Algorithm(), "RipeMD-128");
  EXPECT_EQ(hash.HashSize(), 128);
}

TEST(Ripemd128, Vectors) { RunHashVectors("ripemd128.vec", "RIPEMD-128", MakeRipemd128); }

TEST(Ripemd128, KnownAnswerTest) { EXPECT_TRUE(Ripemd128().KnownAnswerTest()); }

TEST(Ripemd128, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeRipemd128); }

TEST(Ripemd128, PaddingBoundariesAgreeWithCryptopp) {
  // The peer is Crypto++'s RIPEMD128, wrapped by CryptoppDigest so both sides are compared on the
  // same lengths.
  ExpectAgreesWithPeer(MakeRipemd128, CryptoppDigest<CryptoPP::RIPEMD128>,
                       PaddingBoundaryLengths(64, 56), 1);
}

TEST(Ripemd128, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeRipemd128, CryptoppDigest<CryptoPP::RIPEMD128>,
                       RandomLengths(150, 3000, 2), 3);
}

}  // namespace
}  // namespace quillan
