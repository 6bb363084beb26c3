// Every constant-time exponentiation path held to GMP's mpz_powm: odd moduli of many sizes
// (around the multiples of 64 bits and of the IFMA path's 416-bit registers, and up to past
// its largest size), bases at the edges and at random, exponents of one bit, of the public
// sizes, of the modulus's length and longer. Then ModPow itself, which picks a path, on the
// cases it handles before any path runs and on random odd and even moduli.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cryptolib/montgomery/ifma_pow.h"
#include "cryptolib/montgomery/pow_paths.h"
#include "cryptolib/natural_number.h"
#include "gmp_oracle.h"

namespace quillan::montgomery {
namespace {

using testing::Mpz;
using testing::RandomNumbers;

// base^exponent mod modulus on path, compared with mpz_powm.
void ExpectSameAsGmp(PowPath path, const Mpz& base, const Mpz& exponent, const Mpz& modulus) {
  const std::size_t limbs = modulus.size();
  std::vector<std::uint64_t> out(limbs, ~std::uint64_t{0});
  PowOnPath(path, out.data(), base.limbs(), base.size(), exponent.limbs(), exponent.bits(),
            modulus.limbs(), limbs);
  Mpz got, expected;
  testing::ToMpz(out.data(), limbs, got);
  mpz_powm(expected.get(), base.get(), exponent.get(), modulus.get());
  ASSERT_EQ(got.Hex(), expected.Hex())
      << "modulus " << modulus.Hex() << " (" << modulus.bits() << " bits)\n"
      << "base " << base.Hex() << "\nexponent " << exponent.Hex();
}

std::vector<std::size_t> ModulusSizes() {
  std::vector<std::size_t> sizes = {2,    3,    5,    17,   63,   64,   65,   127,  128,  129,
                                    191,  255,  257,  512,  768,  1023, 1024, 1025, 1536, 2047,
                                    2048, 2049, 3072, 4095, 4096, 4097, 4159, 4160};
  // Just below and above the limb counts where the IFMA path takes one more register (two bits
  // of headroom under every multiple of 416 bits).
  for (std::size_t registers = 1; registers <= 10; ++registers) {
    for (std::size_t bits = 416 * registers - 3; bits <= 416 * registers + 1; ++bits) {
      sizes.push_back(bits);
    }
  }
  sizes.push_back(kIfmaMaxModulusBits);
  sizes.push_back(kIfmaMaxModulusBits + 1);
  return sizes;
}

class PowPathTest : public ::testing::TestWithParam<PowPath> {
 protected:
  void SetUp() override {
    if (!PowPathAvailable(GetParam(), 64)) GTEST_SKIP() << "not on this processor";
  }
  bool Runs(std::size_t modulus_bits) const { return PowPathAvailable(GetParam(), modulus_bits); }
};

TEST_P(PowPathTest, RandomModuliBasesAndExponentsOfEveryKind) {
  RandomNumbers random;
  for (const std::size_t bits : ModulusSizes()) {
    if (!Runs(bits)) continue;
    SCOPED_TRACE(bits);
    Mpz modulus, base, exponent;
    random.OddModulus(modulus, bits);
    random.Below(base, modulus);
    // One bit, the public sizes, a short odd size, the modulus's length and past it.
    const std::size_t exponent_bits[] = {1, 2, 17, 37, bits, bits + 70};
    for (const std::size_t e_bits : exponent_bits) {
      random.WithBits(exponent, e_bits);
      ExpectSameAsGmp(GetParam(), base, exponent, modulus);
    }
  }
}

TEST_P(PowPathTest, EdgeBasesAndModuli) {
  RandomNumbers random;
  for (const std::size_t bits : {3, 64, 65, 415, 416, 1024, 2048, 4096}) {
    if (!Runs(bits)) continue;
    SCOPED_TRACE(bits);
    Mpz all_ones, sparse, random_modulus;
    mpz_set_ui(all_ones.get(), 0);
    mpz_setbit(all_ones.get(), bits);
    mpz_sub_ui(all_ones.get(), all_ones.get(), 1);
    mpz_set_ui(sparse.get(), 1);
    mpz_setbit(sparse.get(), bits - 1);
    random.OddModulus(random_modulus, bits);
    for (const Mpz* modulus : {&all_ones, &sparse, &random_modulus}) {
      Mpz one, minus_one, small, exponent;
      mpz_set_ui(one.get(), 1);
      mpz_sub_ui(minus_one.get(), modulus->get(), 1);
      mpz_set_ui(small.get(), 2);
      random.WithBits(exponent, bits);
      for (const Mpz* base : {&one, &minus_one, &small}) {
        if (mpz_cmp(base->get(), modulus->get()) >= 0) continue;
        ExpectSameAsGmp(GetParam(), *base, exponent, *modulus);
      }
      // Exponents whose top window is full and whose bits are all set.
      Mpz full;
      mpz_set_ui(full.get(), 0);
      mpz_setbit(full.get(), bits);
      mpz_sub_ui(full.get(), full.get(), 1);
      ExpectSameAsGmp(GetParam(), minus_one, full, *modulus);
    }
  }
}

TEST_P(PowPathTest, ResultsThatAreMultiplesOfTheModulus) {
  // A modulus with a square factor lets a power be zero ((3^150)^5 mod 3^300, 3^5 mod 9),
  // which Montgomery form reaches as the modulus itself.
  Mpz modulus, base, exponent;
  mpz_set_ui(modulus.get(), 3);
  mpz_pow_ui(modulus.get(), modulus.get(), 300);
  mpz_set_ui(base.get(), 3);
  mpz_pow_ui(base.get(), base.get(), 150);
  mpz_set_ui(exponent.get(), 5);
  if (Runs(modulus.bits())) ExpectSameAsGmp(GetParam(), base, exponent, modulus);
  mpz_set_ui(modulus.get(), 9);
  mpz_set_ui(base.get(), 3);
  ExpectSameAsGmp(GetParam(), base, exponent, modulus);
}

INSTANTIATE_TEST_SUITE_P(Paths, PowPathTest, ::testing::ValuesIn(kPowPaths),
                         [](const ::testing::TestParamInfo<PowPath>& info) {
                           switch (info.param) {
                             case PowPath::kPortable:
                               return std::string("Portable");
                             case PowPath::kGmp:
                               return std::string("Gmp");
                             case PowPath::kIfma:
                               return std::string("Ifma");
                           }
                           return std::string("Unknown");
                         });

TEST(ModPow, CasesHandledBeforeAnyPath) {
  struct Case {
    const char* base;
    const char* exponent;
    const char* modulus;
  };
  const Case cases[] = {
      {"5", "0", "B"},       // exponent zero gives one
      {"0", "5", "B"},       // base zero gives zero
      {"1F", "3", "B"},      // base above the modulus is reduced first
      {"B", "3", "B"},       // base equal to the modulus gives zero
      {"7", "10001", "10"},  // even modulus: the ordinary exponentiation
      {"123456789ABCDEF", "FEDCBA9876543210FF", "100000000000000000000000000000002"},
      {"0", "3", "10"},      // even modulus, base zero
      {"123456789ABCDEF0123", "3", "10000000000000000"},  // even, base above the modulus
  };
  for (const Case& c : cases) {
    numbers::Number base, exponent, modulus, got;
    ASSERT_TRUE(numbers::SetFromHex(base, c.base));
    ASSERT_TRUE(numbers::SetFromHex(exponent, c.exponent));
    ASSERT_TRUE(numbers::SetFromHex(modulus, c.modulus));
    numbers::ModPow(got, base, exponent, modulus);
    Mpz b, e, m, expected;
    testing::ToMpz(base, b);
    testing::ToMpz(exponent, e);
    testing::ToMpz(modulus, m);
    mpz_powm(expected.get(), b.get(), e.get(), m.get());
    Mpz got_mpz;
    testing::ToMpz(got, got_mpz);
    EXPECT_EQ(got_mpz.Hex(), expected.Hex()) << c.base << "^" << c.exponent << " mod " << c.modulus;
  }
}

// The fastest path for odd moduli, the ordinary exponentiation for even ones.
TEST(ModPow, RandomModuliMatchGmp) {
  RandomNumbers random;
  for (const std::size_t bits : {64, 65, 200, 1024, 1500, 2048, 4096, 4200}) {
    for (const bool odd : {true, false}) {
      Mpz modulus, base, exponent, expected, got;
      random.OddModulus(modulus, bits);
      if (!odd) mpz_clrbit(modulus.get(), 0);
      random.WithBits(base, bits + 10);
      random.WithBits(exponent, odd ? bits - 1 : 300);
      numbers::Number b, e, m, result;
      testing::FromMpz(base, b);
      testing::FromMpz(exponent, e);
      testing::FromMpz(modulus, m);
      numbers::ModPow(result, b, e, m);
      testing::ToMpz(result, got);
      mpz_powm(expected.get(), base.get(), exponent.get(), modulus.get());
      EXPECT_EQ(got.Hex(), expected.Hex()) << bits << (odd ? " odd" : " even");
    }
  }
}

}  // namespace
}  // namespace quillan::montgomery
