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

// The two forms of the compression: the class uses the SHA extensions where the processor
// has them, so the plain form is run here on its own as well.
constexpr std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

std::unique_ptr<Hash> MakePortableForm() {
  return std::make_unique<CompressionFormHash<8>>(sha256_internal::CompressPortable, kInitial);
}

std::unique_ptr<Hash> MakeShaExtensionsForm() {
  return std::make_unique<CompressionFormHash<8>>(sha256_internal::CompressWithShaExtensions,
                                                 kInitial);
}

TEST(Sha256, PortableCompression) {
  RunHashVectors("sha256.vec", "SHA-256", MakePortableForm);
  ExpectAgreesWithPeer(MakePortableForm, CryptoppDigest<CryptoPP::SHA256>,
                       PaddingBoundaryLengths(64, 56), 21);
  ExpectAgreesWithPeer(MakePortableForm, CryptoppDigest<CryptoPP::SHA256>,
                       RandomLengths(100, 3000, 22), 23);
}

TEST(Sha256, CompressionOnShaExtensions) {
  if (!sha256_internal::ShaExtensionsUsable()) {
    GTEST_SKIP() << "this processor has no SHA extensions";
  }
  RunHashVectors("sha256.vec", "SHA-256", MakeShaExtensionsForm);
  ExpectAgreesWithPeer(MakeShaExtensionsForm, CryptoppDigest<CryptoPP::SHA256>,
                       PaddingBoundaryLengths(64, 56), 31);
  ExpectAgreesWithPeer(MakeShaExtensionsForm, CryptoppDigest<CryptoPP::SHA256>,
                       RandomLengths(100, 3000, 32), 33);
  ExpectSameCompression<8>(sha256_internal::CompressPortable,
                          sha256_internal::CompressWithShaExtensions, 34);
}

}  // namespace
}  // namespace quillan
