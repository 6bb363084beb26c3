#include "algorithms/haval.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "support/digest_checks.h"
#include "support/digest_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

std::unique_ptr<Hash> MakeHaval() { return std::make_unique<Haval>(); }

// A plain model of HAVAL-256/5 that pads the whole message at once and runs the passes as
// loops over the paper's tables, with the pad byte as a parameter. With pad 0x01 it must give
// the published HAVAL digests, which vouches for it as the peer of the pad-0x80 HAVAL that
// no library has.
class HavalModel {
 public:
  static Bytes Digest(const Bytes& message, std::uint8_t pad) {
    Bytes m = message;
    m.push_back(pad);
    while (m.size() % 128 != 118) m.push_back(0);
    m.push_back(0x29);
    m.push_back(0x40);
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    for (int i = 0; i < 8; ++i) m.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    std::uint32_t e[8];
    for (int k = 0; k < 8; ++k) e[k] = kPi[k];
    for (std::size_t block = 0; block < m.size(); block += 128) {
      std::uint32_t w[32];
      for (int i = 0; i < 32; ++i) {
        w[i] = 0;
        for (int b = 3; b >= 0; --b) w[i] = w[i] << 8 | m[block + 4 * i + b];
      }
      std::uint32_t t[8];  // t[k] is T_k
      for (int k = 0; k < 8; ++k) t[k] = e[k];
      for (int pass = 0; pass < 5; ++pass) {
        for (int i = 0; i < 32; ++i) {
          std::uint32_t x[7];  // x[n] is the parameter X_n
          for (int n = 0; n < 7; ++n) x[n] = t[kPhi[pass][6 - n]];
          const std::uint32_t constant = pass == 0 ? 0 : kPi[8 + 32 * (pass - 1) + i];
          const std::uint32_t r =
              std::rotr(F(pass, x), 7) + std::rotr(t[7], 11) + w[kOrder[pass][i]] + constant;
          for (int k = 7; k > 0; --k) t[k] = t[k - 1];
          t[0] = r;
        }
      }
      for (int k = 0; k < 8; ++k) e[k] += t[k];
    }
    Bytes digest;
    for (int k = 0; k < 8; ++k) {
      for (int b = 0; b < 4; ++b) digest.push_back(static_cast<std::uint8_t>(e[k] >> (8 * b)));
    }
    return digest;
  }

 private:
  static std::uint32_t F(int pass, const std::uint32_t (&x)[7]) {
    const auto [x0, x1, x2, x3, x4, x5, x6] = x;
    switch (pass) {
      case 0: return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1) ^ x0;
      case 1:
        return (x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x1 & x2) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x5) ^
               (x4 & x5) ^ (x0 & x2) ^ x0;
      case 2: return (x1 & x2 & x3) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x3) ^ x0;
      case 3:
        return (x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x3 & x4 & x6) ^ (x1 & x4) ^ (x2 & x6) ^
               (x3 & x4) ^ (x3 & x5) ^ (x3 & x6) ^ (x4 & x5) ^ (x4 & x6) ^ (x0 & x4) ^ x0;
      default: return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1 & x2 & x3) ^ (x0 & x5) ^ x0;
    }
  }

  // Pi's fraction: initial values (words 0..7), then the constants of passes 2..5.
  static constexpr std::uint32_t kPi[136] = {
      0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344, 0xa4093822, 0x299f31d0,
      0x082efa98, 0xec4e6c89, 0x452821e6, 0x38d01377, 0xbe5466cf, 0x34e90c6c,
      0xc0ac29b7, 0xc97c50dd, 0x3f84d5b5, 0xb5470917, 0x9216d5d9, 0x8979fb1b,
      0xd1310ba6, 0x98dfb5ac, 0x2ffd72db, 0xd01adfb7, 0xb8e1afed, 0x6a267e96,
      0xba7c9045, 0xf12c7f99, 0x24a19947, 0xb3916cf7, 0x0801f2e2, 0x858efc16,
      0x636920d8, 0x71574e69, 0xa458fea3, 0xf4933d7e, 0x0d95748f, 0x728eb658,
      0x718bcd58, 0x82154aee, 0x7b54a41d, 0xc25a59b5, 0x9c30d539, 0x2af26013,
      0xc5d1b023, 0x286085f0, 0xca417918, 0xb8db38ef, 0x8e79dcb0, 0x603a180e,
      0x6c9e0e8b, 0xb01e8a3e, 0xd71577c1, 0xbd314b27, 0x78af2fda, 0x55605c60,
      0xe65525f3, 0xaa55ab94, 0x57489862, 0x63e81440, 0x55ca396a, 0x2aab10b6,
      0xb4cc5c34, 0x1141e8ce, 0xa15486af, 0x7c72e993, 0xb3ee1411, 0x636fbc2a,
      0x2ba9c55d, 0x741831f6, 0xce5c3e16, 0x9b87931e, 0xafd6ba33, 0x6c24cf5c,
      0x7a325381, 0x28958677, 0x3b8f4898, 0x6b4bb9af, 0xc4bfe81b, 0x66282193,
      0x61d809cc, 0xfb21a991, 0x487cac60, 0x5dec8032, 0xef845d5d, 0xe98575b1,
      0xdc262302, 0xeb651b88, 0x23893e81, 0xd396acc5, 0x0f6d6ff3, 0x83f44239,
      0x2e0b4482, 0xa4842004, 0x69c8f04a, 0x9e1f9b5e, 0x21c66842, 0xf6e96c9a,
      0x670c9c61, 0xabd388f0, 0x6a51a0d2, 0xd8542f68, 0x960fa728, 0xab5133a3,
      0x6eef0b6c, 0x137a3be4, 0xba3bf050, 0x7efb2a98, 0xa1f1651d, 0x39af0176,
      0x66ca593e, 0x82430e88, 0x8cee8619, 0x456f9fb4, 0x7d84a5c3, 0x3b8b5ebe,
      0xe06f75d8, 0x85c12073, 0x401a449f, 0x56c16aa6, 0x4ed3aa62, 0x363f7706,
      0x1bfedf72, 0x429b023d, 0x37d0d724, 0xd00a1248, 0xdb0fead3, 0x49f1c09b,
      0x075372c9, 0x80991b7b, 0x25d479d8, 0xf6e8def7, 0xe3fe501a, 0xb6794c3b,
      0x976ce0bd, 0x04c006ba, 0xc1a94fb6, 0x409f60c4,
  };
  static constexpr int kOrder[5][32] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
      {5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8,
       30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27},
      {19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26,
       31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2},
      {24, 4, 0, 14, 2, 7, 28, 23, 26, 6, 30, 20, 18, 25, 19, 3,
       22, 11, 31, 21, 8, 27, 12, 9, 1, 29, 5, 15, 17, 10, 16, 13},
      {27, 3, 21, 26, 17, 11, 20, 29, 19, 0, 12, 7, 13, 8, 31, 10,
       5, 9, 14, 30, 18, 6, 28, 24, 2, 23, 16, 22, 4, 1, 25, 15},
  };
  // The T index bound to X6, X5, ..., X0 in each pass.
  static constexpr int kPhi[5][7] = {
      {3, 4, 1, 0, 5, 2, 6},
      {6, 2, 1, 0, 3, 4, 5},
      {2, 6, 0, 4, 3, 1, 5},
      {1, 5, 3, 2, 0, 4, 6},
      {2, 5, 0, 6, 4, 3, 1},
  };
};

TEST(Haval, ModelGivesPublishedDigestsWithPublishedPad) {
  EXPECT_EQ(BytesToHex(HavalModel::Digest({}, 0x01)),
            "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330");
  EXPECT_EQ(BytesToHex(HavalModel::Digest(ToBytes("a"), 0x01)),
            "de8fd5ee72a5e4265af0a756f4e1a1f65c9b2b2f47cf17ecf0d1b88679a3e22f");
  // and this HAVAL's own digest with the pad byte 0x80
  EXPECT_EQ(BytesToHex(HavalModel::Digest({}, 0x80)),
            "5981d3f8cce7f5674752595f4ad24c184ba1c738c986d4d2eddf2bd86c3f8679");
}

Bytes ModelDigest(const Bytes& message) { return HavalModel::Digest(message, 0x80); }

// The model is this HAVAL's reference: the class against it as another library's digest would
// be, through the shared agreement checks. The class's own known answers are a row of
// digest_test.cc.
INSTANTIATE_TEST_SUITE_P(, DigestAgreement,
                         ::testing::Values(DigestReferenceCase{.name = "HavalModel",
                                                               .make = MakeHaval,
                                                               .reference = ModelDigest,
                                                               .block_bytes = 128,
                                                               .length_start = 118}),
                         DigestReferenceCaseName);

}  // namespace
}  // namespace quillan
