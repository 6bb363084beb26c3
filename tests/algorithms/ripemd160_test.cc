/*
 * Checks the RIPEMD-160 hash class. It tests the fixed identity (number 10, its name, a 160-bit
 * size), the stored test vectors and its own known-answer test. It also checks that the class
 * refuses to work before initialisation and that it agrees with Crypto++'s RIPEMD160 at
 * padding-boundary lengths and on random message lengths.
 */
#include "algorithms/ripemd160.h"

#include <cryptopp/ripemd.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

// Factory the shared digest checks take instead of a ready instance.
std::unique_ptr<Hash> MakeRipemd160() { return std::make_unique<Ripemd160>(); }

TEST(Ripemd160, Identity) {
  const Ripemd160 hash;
  EXPECT_EQ(hash.Id(), 10);
  EXPECT_EQ(hash.Algorithm(), "RipeMD-160");
  EXPECT_EQ(hash.HashSize(), 160);
}

TEST(Ripemd160, Vectors) { RunHashVectors("ripemd160.vec", "RIPEMD-160", MakeRipemd160); }

TEST(Ripemd160, KnownAnswerTest) { EXPECT_TRUE(Ripemd160().KnownAnswerTest()); }

TEST(Ripemd160, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeRipemd160); }

TEST(Ripemd160, PaddingBoundariesAgreeWithCryptopp) {
  // The peer is Crypto++'s RIPEMD160, wrapped by CryptoppDigest so both sides are compared on the
  // same lengths.
  ExpectAgreesWithPeer(MakeRipemd160, CryptoppDigest<CryptoPP::RIPEMD160>,
                       PaddingBoundaryLengths(64, 56), 1);
}

TEST(Ripemd160, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeRipemd160, CryptoppDigest<CryptoPP::RIPEMD160>,
                       RandomLengths(150, 3000, 2), 3);
}

}  // namespace
}  // namespace quillan
