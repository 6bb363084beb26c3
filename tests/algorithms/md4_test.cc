/*
 * Tests Md4: its id, name and 128-bit size, the vectors in md4.vec, its own known-answer test, and
 * refusal before Init. It also compares digests with Crypto++'s MD4 on padding-boundary and random
 * message lengths.
 */
#include "algorithms/md4.h"

// Must precede the include: Crypto++ only declares CryptoPP::Weak::MD4 when this macro is set.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md4.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

std::unique_ptr<Hash> MakeMd4() { return std::make_unique<Md4>(); }

TEST(Md4, Identity) {
  const Md4 hash;
  EXPECT_EQ(hash.Id(), 17);
  EXPECT_EQ(hash.Algorithm(), "MD4");
  EXPECT_EQ(hash.HashSize(), 128);
}

TEST(Md4, Vectors) { RunHashVectors("md4.vec", "MD4", MakeMd4); }

TEST(Md4, KnownAnswerTest) { EXPECT_TRUE(Md4().KnownAnswerTest()); }

TEST(Md4, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeMd4); }

// Lengths come from a 64-byte block whose length field starts at byte 56, where MD4's padding may
// spill into an extra block.
TEST(Md4, PaddingBoundariesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeMd4, CryptoppDigest<CryptoPP::Weak::MD4>,
                       PaddingBoundaryLengths(64, 56), 1);
}

TEST(Md4, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeMd4, CryptoppDigest<CryptoPP::Weak::MD4>, RandomLengths(150, 3000, 2),
                       3);
}

}  // namespace
}  // namespace quillan
