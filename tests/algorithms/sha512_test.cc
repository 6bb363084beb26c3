#include "algorithms/sha512.h"

#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "support/digest_checks.h"
#include "support/random_bytes.h"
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

// The class runs the widest schedule the processor has, so the peer checks above cover that
// path; here every path is held to the portable one on random states and runs of 0 to 13
// blocks (counts that leave every short tail of the two- and four-block forms) at every
// alignment.
TEST(Sha512, VectorCompressionsMatchPortable) {
  const struct {
    const char* name;
    bool usable;
    sha512_internal::CompressFunction compress;
  } paths[] = {
      {"AVX2", sha512_internal::Avx2Usable(), sha512_internal::CompressWithAvx2},
      {"AVX-512", sha512_internal::Avx512Usable(), sha512_internal::CompressWithAvx512},
  };
  for (const auto& path : paths) {
    if (!path.usable) continue;
    std::mt19937 rng(41);
    for (int round = 0; round < 300; ++round) {
      std::uint64_t portable[8];
      std::uint64_t vector[8];
      for (int i = 0; i < 8; ++i) {
        portable[i] = vector[i] = (std::uint64_t{rng()} << 32) | rng();
      }
      const std::size_t count = rng() % 14;
      const std::size_t offset = rng() % 16;
      const Bytes buffer = RandomBytes(rng, offset + 128 * count);
      sha512_internal::CompressPortable(portable, buffer.data() + offset, count);
      path.compress(vector, buffer.data() + offset, count);
      EXPECT_EQ(0, std::memcmp(portable, vector, sizeof(vector)))
          << path.name << ", round " << round << ", " << count << " blocks at offset " << offset;
    }
  }
}

}  // namespace
}  // namespace quillan
