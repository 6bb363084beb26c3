/*
 * Tests Md5: its id, name and 128-bit size, the vectors in md5.vec, its own known-answer test, and
 * refusal before Init. Its digests are then compared with Crypto++'s MD5 on padding-boundary and
 * random lengths.
 */
#include "algorithms/md5.h"

// Must precede the include: Crypto++ places MD5 in CryptoPP::Weak and only declares it when this
// macro is set.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

std::unique_ptr<Hash> MakeMd5() { return std::make_unique<Md5>(); }

TEST(Md5, Identity) {
  const Md5 hash;
  EXPECT_EQ(hash.Id(), 16);
  EXPECT_EQ(hash.Algorithm(), "MD5");
  EXPECT_EQ(hash.HashSize(), 128);
}

TEST(Md5, Vectors) { RunHashVectors("md5.vec", "MD5", MakeMd5); }

TEST(Md5, KnownAnswerTest) { EXPECT_TRUE(Md5().KnownAnswerTest()); }

TEST(Md5, RefusesWorkWhenNotInitialized) { ExpectRefusesUninitialized(MakeMd5); }

// Lengths come from a 64-byte block whose length field starts at byte 56, where MD5's padding may
// spill into an extra block.
TEST(Md5, PaddingBoundariesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeMd5, CryptoppDigest<CryptoPP::Weak::MD5>,
                       PaddingBoundaryLengths(64, 56), 1);
}

TEST(Md5, RandomMessagesAgreeWithCryptopp) {
  ExpectAgreesWithPeer(MakeMd5, CryptoppDigest<CryptoPP::Weak::MD5>, RandomLengths(150, 3000, 2),
                       3);
}

}  // namespace
}  // namespace quillan
