/*
 * Checks the SHA-1 hash class and, separately, each of its two compression functions. The class is
 * held to its identity, the stored vectors, its known-answer test, its refusal to work before
 * initialisation and agreement with Crypto++'s SHA1. Each compression form is wrapped with the
 * SHA-1 initial state in a CompressionFormHash, so it faces the same vector and Crypto++ checks.
 * Where the processor has SHA extensions, the two forms are also compared state for state.
 */
#include "algorithms/sha1.h"

#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

// Factory the shared digest checks take instead of a ready instance.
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

// The two forms of the compression: the class uses the SHA extensions where the processor
// has them, so the plain form is run here on its own as well.
constexpr std::uint32_t kInitial[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

// Wraps the portable compression with the five-word initial state, so it runs through the same
// hash checks; this form runs on every processor.
std::unique_ptr<Hash> MakePortableForm() {
  return std::make_unique<CompressionFormHash<5>>(sha1_internal::CompressPortable, kInitial);
}

std::unique_ptr<Hash> MakeShaExtensionsForm() {
  return std::make_unique<CompressionFormHash<5>>(sha1_internal::CompressWithShaExtensions,
                                                 kInitial);
}

// This test runs everywhere, so the portable compression is covered even where the class itself
// would pick the extension form.
TEST(Sha1, PortableCompression) {
  RunHashVectors("sha1.vec", "SHA-1", MakePortableForm);
  ExpectAgreesWithPeer(MakePortableForm, CryptoppDigest<CryptoPP::SHA1>,
                       PaddingBoundaryLengths(64, 56), 21);
  ExpectAgreesWithPeer(MakePortableForm, CryptoppDigest<CryptoPP::SHA1>,
                       RandomLengths(100, 3000, 22), 23);
}

TEST(Sha1, CompressionOnShaExtensions) {
  // The extension form may run only where sha1_internal reports it usable, so elsewhere the test
  // is skipped rather than failed.
  if (!sha1_internal::ShaExtensionsUsable()) {
    GTEST_SKIP() << "this processor has no SHA extensions";
  }
  RunHashVectors("sha1.vec", "SHA-1", MakeShaExtensionsForm);
  ExpectAgreesWithPeer(MakeShaExtensionsForm, CryptoppDigest<CryptoPP::SHA1>,
                       PaddingBoundaryLengths(64, 56), 31);
  ExpectAgreesWithPeer(MakeShaExtensionsForm, CryptoppDigest<CryptoPP::SHA1>,
                       RandomLengths(100, 3000, 32), 33);
  // Compares the two compression functions directly on five-word states, not only through finished
  // digests.
  ExpectSameCompression<5>(sha1_internal::CompressPortable,
                          sha1_internal::CompressWithShaExtensions, 34);
}

}  // namespace
}  // namespace quillan
