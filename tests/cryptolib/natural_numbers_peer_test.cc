// The natural-number arithmetic held to GMP on random numbers: the portable long division,
// decimal conversions, multiplication and ordinary exponentiation (cryptolib/natural), the
// power of two that carries numbers into Montgomery form, and the facade's conversions,
// comparison and remainder (cryptolib/natural_number.h), whichever code the build gives it.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cryptolib/montgomery/modular_helpers.h"
#include "cryptolib/natural/decimal.h"
#include "cryptolib/natural/division.h"
#include "cryptolib/natural/limbs.h"
#include "cryptolib/natural/ordinary_pow.h"
#include "cryptolib/natural_number.h"
#include "gmp_oracle.h"

namespace quillan {
namespace {

using testing::Mpz;
using testing::RandomNumbers;

// Bit lengths around the limb boundaries and a few long ones.
const std::size_t kBits[] = {1,   2,   63,  64,  65,  127, 128, 129, 191, 192,  193,
                             255, 320, 500, 640, 1023, 1024, 1025, 2048, 2111, 4096};

// A random number of up to bits bits: uniform bits or long runs of ones and zeros.
void Pick(RandomNumbers& random, Mpz& out, std::size_t bits, bool runs) {
  // Both shapes give a number of up to bits bits; callers flip runs so that one operand is uniform
  // while the other has runs, or so that the shape alternates from round to round.
  if (runs) {
    random.Runs(out, bits);
  } else {
    random.WithBits(out, bits);
  }
}

TEST(NaturalDivision, RemaindersMatchGmp) {
  // Each test seeds its own RandomNumbers, with 1 through 7.
  RandomNumbers random(1);
  for (const std::size_t divisor_bits : kBits) {
    for (const bool runs : {false, true}) {
      Mpz divisor;
      // Redraws until the divisor is nonzero, since mpz_mod can't divide by zero; with
      // divisor_bits of 1 or 2 a zero draw is possible.
      do {
        Pick(random, divisor, divisor_bits, runs);
      } while (mpz_sgn(divisor.get()) == 0);
      // Built once per divisor and kept for every value below, longer and shorter in turn.
      natural::Divider divider(divisor.limbs(), divisor.size());
      // One divider for many values, longer and shorter ones in turn, so that its kept
      // working space is reused; the last ones are divided in place.
      for (const std::size_t value_bits :
           {divisor_bits / 2 + 1, divisor_bits, divisor_bits + 1, divisor_bits + 64,
            2 * divisor_bits + 3, divisor_bits + 1000, divisor_bits + 5}) {
        // Four rounds for each value length: odd rounds flip the shape, so with runs false, rounds
        // 0 and 2 are uniform and rounds 1 and 3 have runs.
        for (int round = 0; round < 4; ++round) {
          Mpz value, expected, got;
          Pick(random, value, value_bits, runs ^ (round % 2 == 1));
          mpz_mod(expected.get(), value.get(), divisor.get());
          // Exactly divisor.size() limbs, so the call must fit every remainder into the divisor's
          // limb count.
          std::vector<std::uint64_t> remainder(divisor.size());
          // Round 3 divides in place, but only when the value has at least as many limbs as the
          // divisor, so that the remainder can be read from the low end of the value's own buffer.
          if (round == 3 && value.size() >= divisor.size()) {
            // A writable copy of the value's limbs, passed as both input and output; its first
            // divisor.size() limbs are then taken as the remainder.
            std::vector<std::uint64_t> in_place(value.limbs(), value.limbs() + value.size());
            divider.Remainder(in_place.data(), in_place.size(), in_place.data());
            remainder.assign(in_place.begin(), in_place.begin() + divisor.size());
          } else {
            divider.Remainder(value.limbs(), value.size(), remainder.data());
          }
          testing::ToMpz(remainder.data(), remainder.size(), got);
          ASSERT_EQ(got.Hex(), expected.Hex())
              << value.Hex() << " mod " << divisor.Hex();
        }
      }
    }
  }
}

// Divisors whose top limbs make the quotient estimate too large, and dividends whose top
// limb equals the divisor's.
TEST(NaturalDivision, EstimateCorrections) {
  const std::uint64_t max = ~std::uint64_t{0};
  // Limbs are listed low first, since divisor.back() serves as the top limb; top limbs are all
  // ones, only the top bit, or just 1.
  const std::vector<std::vector<std::uint64_t>> divisors = {
      {max, max}, {0, 1ull << 63}, {max, 1ull << 63}, {1, 1}, {max, 0, 1ull << 63},
      {3, max, max}, {0, 0, 1}};
  RandomNumbers random(2);
  for (const auto& divisor : divisors) {
    natural::Divider divider(divisor.data(), divisor.size());
    Mpz d;
    testing::ToMpz(divisor.data(), divisor.size(), d);
    for (int round = 0; round < 200; ++round) {
      // Values are one, two or three limbs longer than the divisor, cycling with round: round 0
      // adds one, round 1 two, round 2 three.
      std::vector<std::uint64_t> value(divisor.size() + 1 + round % 3);
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Mostly copies of the divisor's limbs, all ones and zeros.
        const unsigned long pick = random.Below(4);
        // i % divisor.size() repeats the divisor's limbs in order along the longer value; choice 3
        // gives a limb equal to the divisor's top limb or one below it.
        value[i] = pick == 0 ? divisor[i % divisor.size()]
                   : pick == 1 ? max
                   : pick == 2 ? 0
                               : divisor.back() - random.Below(2);
      }
      Mpz v, expected, got;
      testing::ToMpz(value.data(), value.size(), v);
      mpz_mod(expected.get(), v.get(), d.get());
      std::vector<std::uint64_t> remainder(divisor.size());
      divider.Remainder(value.data(), value.size(), remainder.data());
      testing::ToMpz(remainder.data(), remainder.size(), got);
      ASSERT_EQ(got.Hex(), expected.Hex()) << v.Hex() << " mod " << d.Hex();
    }
  }
}

TEST(NaturalArithmetic, ProductsMatchGmp) {
  RandomNumbers random(3);
  for (const std::size_t a_bits : {1, 64, 65, 1000, 2048}) {
    for (const std::size_t b_bits : {1, 63, 128, 777, 2048}) {
      Mpz a, b, expected, got;
      // Only the 1000-bit a and the 777-bit b have runs, so shapes mix across the grid.
      Pick(random, a, a_bits, a_bits == 1000);
      Pick(random, b, b_bits, b_bits == 777);
      mpz_mul(expected.get(), a.get(), b.get());
      // a.size() + b.size() limbs is the most the product can need; for example, a 65-bit a (2
      // limbs) times a 128-bit b (2 limbs) gets 4.
      std::vector<std::uint64_t> product(a.size() + b.size());
      natural::MultiplyLimbs(product.data(), a.limbs(), a.size(), b.limbs(), b.size());
      testing::ToMpz(product.data(), product.size(), got);
      EXPECT_EQ(got.Hex(), expected.Hex());
    }
  }
}

TEST(NaturalDecimal, BothWaysMatchGmp) {
  RandomNumbers random(4);
  // The fixed texts straddle 2^64 (…615 and …616), 10^19 and 10^38, one below and at each.
  std::vector<std::string> texts = {"1", "9", "10", "18446744073709551615", "18446744073709551616",
                                    "10000000000000000000", "9999999999999999999",
                                    "99999999999999999999999999999999999999",
                                    "100000000000000000000000000000000000000"};
  // Digit counts sit around the lengths of those boundaries and their next multiples, plus a few
  // long texts.
  for (const std::size_t digits : {17, 19, 20, 37, 38, 39, 57, 58, 100, 1000, 3000}) {
    for (int round = 0; round < 3; ++round) {
      // The first digit is 1 to 9, so the text has no leading zero and the conversion back must
      // reproduce it exactly.
      std::string text(1, static_cast<char>('1' + random.Below(9)));
      for (std::size_t i = 1; i < digits; ++i) {
        // Round 1 has long runs of nines and zeros.
        text += round == 1 ? (i / 7 % 2 == 0 ? '9' : '0') : static_cast<char>('0' + random.Below(10));
      }
      texts.push_back(text);
    }
  }
  for (const std::string& text : texts) {
    Mpz expected;
    mpz_set_str(expected.get(), text.c_str(), 10);
    std::vector<std::uint8_t> values;
    // The conversion takes digit values 0 to 9, not characters.
    for (const char c : text) values.push_back(static_cast<std::uint8_t>(c - '0'));
    std::vector<std::uint64_t> limbs;
    natural::LimbsFromDecimal(values.data(), values.size(), limbs);
    Mpz got;
    testing::ToMpz(limbs.data(), limbs.size(), got);
    ASSERT_EQ(got.Hex(), expected.Hex()) << text;
    // The limbs must carry no high zero limb: their count equals GMP's.
    ASSERT_EQ(limbs.size(), expected.size()) << "high zero limbs for " << text;
    // And back, also with high zero limbs.
    limbs.push_back(0);
    EXPECT_EQ(natural::DecimalFromLimbs(limbs.data(), limbs.size()), text);
  }
  std::vector<std::uint64_t> zero;
  // No digits give no limbs at all, while a single zero limb below prints as "0".
  natural::LimbsFromDecimal(nullptr, 0, zero);
  EXPECT_TRUE(zero.empty());
  const std::uint64_t zero_limb = 0;
  EXPECT_EQ(natural::DecimalFromLimbs(&zero_limb, 1), "0");
}

TEST(NaturalPow, OrdinaryPowMatchesGmpForEvenAndOddModuli) {
  RandomNumbers random(5);
  for (const std::size_t bits : {2, 3, 64, 65, 130, 512, 1024, 1100}) {
    for (const bool even : {true, false}) {
      Mpz modulus, base, exponent, expected, got;
      // The modulus has up to bits bits; only the even case clears bit 0, and the other case keeps
      // whatever parity was drawn.
      random.WithBits(modulus, bits);
      if (even) mpz_clrbit(modulus.get(), 0);
      // Clearing bit 0 of a drawn 1, or a zero draw, would leave a zero modulus, so 2 stands in
      // for it.
      if (mpz_cmp_ui(modulus.get(), 0) == 0) mpz_set_ui(modulus.get(), 2);
      // The base is 70 bits longer than the modulus, so OrdinaryPow must reduce it first.
      Pick(random, base, bits + 70, bits == 512);
      for (const std::size_t exponent_bits : {0, 1, 2, 64, 65, 300}) {
        if (exponent_bits > 0) Pick(random, exponent, exponent_bits, bits == 130);
        // Exponent zero is set explicitly and passed with exponent.bits() of zero.
        if (exponent_bits == 0) mpz_set_ui(exponent.get(), 0);
        mpz_powm(expected.get(), base.get(), exponent.get(), modulus.get());
        // Filled with all ones so that any limb the call fails to write shows as a mismatch.
        std::vector<std::uint64_t> out(modulus.size(), ~std::uint64_t{0});
        natural::OrdinaryPow(out.data(), base.limbs(), base.size(), exponent.limbs(),
                             exponent.bits(), modulus.limbs(), modulus.size());
        testing::ToMpz(out.data(), out.size(), got);
        ASSERT_EQ(got.Hex(), expected.Hex()) << base.Hex() << "^" << exponent.Hex() << " mod "
                                             << modulus.Hex();
      }
    }
  }
}

TEST(MontgomeryHelpers, PowerOfTwoModMatchesGmp) {
  RandomNumbers random(6);
  for (const std::size_t bits : kBits) {
    Mpz modulus;
    random.WithBits(modulus, bits);
    // For a modulus that comes out at 2 limbs with bits 65, the powers are 0, 64, 65, 128, 256 and
    // 215.
    for (const std::size_t power :
         {std::size_t{0}, bits - 1, bits, 64 * modulus.size(), 2 * 64 * modulus.size(),
          2 * 52 * modulus.size() + 7}) {
      Mpz expected, got;
      mpz_setbit(expected.get(), power);
      mpz_mod(expected.get(), expected.get(), modulus.get());
      std::vector<std::uint64_t> out(modulus.size());
      montgomery::PowerOfTwoMod(power, modulus.limbs(), modulus.size(), out.data());
      testing::ToMpz(out.data(), out.size(), got);
      ASSERT_EQ(got.Hex(), expected.Hex()) << "2^" << power << " mod " << modulus.Hex();
    }
  }
}

// The facade's own conversions, comparison and remainder, and its decimal conversions on
// whichever code the build gives it.
TEST(NaturalNumber, ConversionsComparisonAndRemainderMatchGmp) {
  RandomNumbers random(7);
  for (const std::size_t bits : kBits) {
    for (const bool runs : {false, true}) {
      Mpz a, b;
      Pick(random, a, bits, runs);
      Pick(random, b, bits / 2 + 1, !runs);
      numbers::Number x, y;
      testing::FromMpz(a, x);
      testing::FromMpz(b, y);
      EXPECT_EQ(numbers::BitLength(x), a.bits());

      // Hex both ways (uppercase, an even number of digits).
      std::string hex = a.Hex();
      // The facade's hex is uppercase with an even digit count; for example, "abc" from GMP
      // becomes "0ABC".
      for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (hex.size() % 2 == 1) hex.insert(0, "0");
      EXPECT_EQ(numbers::ToEvenHex(x), hex);
      numbers::Number from_hex;
      // Leading zeros and GMP's lowercase digits must both be accepted.
      ASSERT_TRUE(numbers::SetFromHex(from_hex, "000" + a.Hex()));
      EXPECT_EQ(numbers::Compare(from_hex, x), 0);

      // Decimal both ways.
      std::string decimal(mpz_sizeinbase(a.get(), 10) + 2, '\0');
      mpz_get_str(decimal.data(), 10, a.get());
      decimal.resize(std::char_traits<char>::length(decimal.c_str()));
      EXPECT_EQ(numbers::ToDecimal(x), decimal);
      numbers::Number from_decimal;
      ASSERT_TRUE(numbers::SetFromDecimal(from_decimal, "00" + decimal));
      EXPECT_EQ(numbers::Compare(from_decimal, x), 0);

      // Big-endian bytes and base-2^31 digits, as GMP exports them.
      std::string bytes((a.bits() + 7) / 8, '\0');
      // Big-endian, one byte per word, exactly enough bytes; a zero value gives an empty string.
      mpz_export(bytes.data(), nullptr, 1, 1, 0, 0, a.get());
      EXPECT_EQ(numbers::ToBytes(x), bytes);
      numbers::Number from_bytes;
      // Two leading zero bytes must be ignored.
      numbers::SetFromBytes(from_bytes, std::string(2, '\0') + bytes);
      EXPECT_EQ(numbers::Compare(from_bytes, x), 0);
      // Digits of 31 bits, rounded up; for example, 64 bits give 3 digits.
      const std::size_t digit_count = (a.bits() + 30) / 31;
      std::vector<std::uint32_t> digits(digit_count + 1, 0xFFFFFFFFu);
      // Least significant digit first, four-byte words in native order, one nail bit each; export
      // fills only digit_count words, and the extra last word is zeroed, so ToDigits31 must zero
      // the output past the number.
      mpz_export(digits.data(), nullptr, -1, 4, 0, 1, a.get());
      digits.back() = 0;
      std::vector<std::uint32_t> ours(digit_count + 1, 0xFFFFFFFFu);
      numbers::ToDigits31(x, ours.data(), ours.size());
      EXPECT_EQ(ours, digits);
      // The top bit of each digit is not part of it.
      for (std::uint32_t& digit : digits) digit |= 0x80000000u;
      numbers::Number from_digits;
      numbers::SetFromDigits31(from_digits, digits.data(), digits.size());
      EXPECT_EQ(numbers::Compare(from_digits, x), 0);

      // Comparison and remainder.
      EXPECT_EQ(numbers::Compare(x, y), mpz_cmp(a.get(), b.get()) < 0 ? -1
                                        : mpz_cmp(a.get(), b.get()) > 0 ? 1 : 0);
      EXPECT_EQ(numbers::Compare(y, x), -numbers::Compare(x, y));
      // b can be drawn as zero, and a remainder by zero is skipped.
      if (mpz_sgn(b.get()) != 0) {
        Mpz expected, got;
        mpz_mod(expected.get(), a.get(), b.get());
        numbers::Number remainder;
        numbers::Mod(remainder, x, y);
        testing::ToMpz(remainder, got);
        EXPECT_EQ(got.Hex(), expected.Hex());
        // The output is also the first input, and the result must still carry no high zero limbs.
        numbers::Mod(x, x, y);  // in place
        EXPECT_EQ(numbers::Compare(x, remainder), 0);
        EXPECT_EQ(x.limbs().size(), expected.size()) << "high zero limbs";
      }
    }
  }
}

TEST(NaturalNumber, ZeroAndRefusedTexts) {
  numbers::Number zero, value;
  // Zero prints as "00" in even hex and "0" in decimal, and has no bytes and bit length 0.
  EXPECT_EQ(numbers::ToEvenHex(zero), "00");
  EXPECT_EQ(numbers::ToDecimal(zero), "0");
  EXPECT_EQ(numbers::ToBytes(zero), "");
  EXPECT_EQ(numbers::BitLength(zero), 0u);
  ASSERT_TRUE(numbers::SetFromHex(value, "0f"));
  EXPECT_EQ(numbers::ToEvenHex(value), "0F");
  // A refused text leaves the number as it was.
  for (const char* bad : {"12G4", "1 2", "-5", "0x10", "12\xB3"}) {
    EXPECT_FALSE(numbers::SetFromHex(value, bad)) << bad;
    EXPECT_EQ(numbers::ToEvenHex(value), "0F");
  }
  // Refused decimal: a hex letter, a point, a plus sign, and '/', the character just below '0'.
  for (const char* bad : {"12a", "1.5", "+3", "9/"}) {
    EXPECT_FALSE(numbers::SetFromDecimal(value, bad)) << bad;
    EXPECT_EQ(numbers::ToEvenHex(value), "0F");
  }
  // An empty text is accepted by both parsers as zero, as are texts of zeros only.
  for (const char* empty : {"", "0", "0000"}) {
    ASSERT_TRUE(numbers::SetFromHex(value, empty));
    EXPECT_TRUE(value.IsZero());
    ASSERT_TRUE(numbers::SetFromDecimal(value, empty));
    EXPECT_TRUE(value.IsZero());
  }
}

}  // namespace
}  // namespace quillan
