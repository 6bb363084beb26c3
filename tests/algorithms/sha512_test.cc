#include "algorithms/sha512.h"

#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "cryptolib/frame/block_hash.h"
#include "cryptolib/frame/byte_order.h"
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

// SHA-512 over one given form of the compression, so that every form runs through the peer
// checks: messages of random lengths fed whole and in random pieces.
class Sha512Form final : public BlockHash<128> {
 public:
  explicit Sha512Form(sha512_internal::CompressFunction compress) : compress_(compress) {}

  std::int32_t Id() const override { return -1; }
  std::string_view Algorithm() const override { return ""; }
  std::int32_t HashSize() const override { return 512; }

  void Init() override {
    static constexpr std::uint64_t kInitial[8] = {
        0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
        0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    Wipe();
    std::memcpy(state_, kInitial, sizeof(state_));
    initialized_ = true;
  }
  void Final(std::uint8_t* digest) override {
    PadLastBlock(0x80, 112);
    StoreBe64(buffer() + 112, bit_count_high());
    StoreBe64(buffer() + 120, bit_count_low());
    CompressLastBlock();
    for (int i = 0; i < 8; ++i) StoreBe64(digest + 8 * i, state_[i]);
    Wipe();
  }

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override {
    compress_(state_, blocks, count);
  }

 private:
  sha512_internal::CompressFunction compress_;
  std::uint64_t state_[8] = {};
};

struct CompressionPath {
  const char* name;
  bool usable;
  sha512_internal::CompressFunction compress;
};

std::vector<CompressionPath> Paths() {
  return {
      {"portable", true, sha512_internal::CompressPortable},
      {"AVX2", sha512_internal::Avx2Usable(), sha512_internal::CompressWithAvx2},
      {"AVX-512", sha512_internal::Avx512Usable(), sha512_internal::CompressWithAvx512},
  };
}

// The class runs the widest form the processor has, so the checks above cover that one; here
// each form runs on its own, over lengths of 0 to 14 blocks (which leave every short tail of
// the two- and four-block forms), whole and in pieces.
TEST(Sha512, EveryCompressionPathAgreesWithCryptopp) {
  for (const CompressionPath& path : Paths()) {
    if (!path.usable) continue;
    SCOPED_TRACE(path.name);
    const auto make = [&path]() -> std::unique_ptr<Hash> {
      return std::make_unique<Sha512Form>(path.compress);
    };
    ExpectAgreesWithPeer(make, CryptoppDigest<CryptoPP::SHA512>, PaddingBoundaryLengths(128, 112),
                         51);
    ExpectAgreesWithPeer(make, CryptoppDigest<CryptoPP::SHA512>, RandomLengths(120, 14 * 128, 52),
                         53);
  }
}

// Each vector form against the portable one on random states and runs of 0 to 13 blocks (every
// short tail after whole groups of two and four), then a few long runs of up to 63, at every
// alignment.
TEST(Sha512, VectorCompressionsMatchPortable) {
  for (const CompressionPath& path : Paths()) {
    if (!path.usable || path.compress == sha512_internal::CompressPortable) continue;
    std::mt19937 rng(41);
    for (int round = 0; round < 300; ++round) {
      std::uint64_t portable[8];
      std::uint64_t vector[8];
      for (int i = 0; i < 8; ++i) {
        portable[i] = vector[i] = (std::uint64_t{rng()} << 32) | rng();
      }
      const std::size_t count = round < 280 ? rng() % 14 : 14 + rng() % 50;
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
