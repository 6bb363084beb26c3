// BigInt's representation and conversions, and the rsaen, rsade, int2hex and hex2int commands
// on known values. (Random numbers and generated keys against Botan are in
// bigint_rsa_peer_test.cc.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cryptolib/bigint.h"
#include "cryptolib/crypto_api.h"

namespace quillan {
namespace {

using cryptolib::Hex2Int;
using cryptolib::Int2Hex;
using cryptolib::RsaSign;
using cryptolib::RsaVerify;

// The expected vectors hold a limb count and then 31-bit limbs, least significant first: 2^31 is 1
// * 2^31 + 0, hence {2, 0, 1}, and 0xFFFFFFFF is 1 * 2^31 + 0x7FFFFFFF, hence {2, 0x7FFFFFFF, 1}.
TEST(BigInt, RepresentationIsBase2To31) {
  const BigInt two_to_31 = BitsToBigInt("1" + std::string(31, '0'));
  EXPECT_EQ(two_to_31.magnitude, (std::vector<std::uint32_t>{2, 0, 1}));
  // Leading zero bytes are dropped, yet zero keeps one zero limb instead of an empty vector.
  EXPECT_EQ(BytesToBigInt(std::string("\x00\x00", 2)).magnitude,
            (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(BytesToBigInt("\xFF\xFF\xFF\xFF").magnitude,
            (std::vector<std::uint32_t>{2, 0x7FFFFFFF, 1}));
  EXPECT_EQ(BigIntToBits(two_to_31), "1" + std::string(31, '0'));
  // Zero converts to the text "0" and to one zero byte, never to an empty result.
  EXPECT_EQ(BigIntToBits(BigInt()), "0");
  EXPECT_EQ(BigIntToBytes(BigInt()), std::string(1, '\0'));
  EXPECT_EQ(BitsToBigInt("000101").magnitude, (std::vector<std::uint32_t>{1, 5}));
}

// Letters and spaces before the digits are skipped ("ab99", "  42"), reading stops at the first
// non-digit after them ("7x8"), negative zero prints as 0, and 2^64 and a 38-digit value check
// carries across limbs.
TEST(BigInt, DecimalConversions) {
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {{"0", "0"},       {"000", "0"},   {"-12", "-12"}, {"ab99", "99"},
               {"  42", "42"},   {"-0", "0"},    {"7x8", "7"},
               {"18446744073709551616", "18446744073709551616"},
               {"99999999999999999999999999999999999999",
                "99999999999999999999999999999999999999"}};
  for (const auto& c : cases) EXPECT_EQ(BigIntToDecimal(DecimalToBigInt(c.in)), c.out) << c.in;
  // A negative value is expected to carry 0 in its sign field.
  EXPECT_EQ(DecimalToBigInt("-5").sign, 0);
}

// 14 is 0 mod 7, so the power is zero; a zero exponent gives 1; 3^4 = 81 is 1 mod 10.
TEST(BigInt, ModPowEdgeCases) {
  const BigInt seven = DecimalToBigInt("7"), ten = DecimalToBigInt("10");
  EXPECT_TRUE(BigIntModPow(DecimalToBigInt("14"), seven, seven).IsZero());   // base = 0 mod n
  EXPECT_EQ(BigIntToDecimal(BigIntModPow(DecimalToBigInt("3"), BigInt(), seven)), "1");
  EXPECT_EQ(BigIntToDecimal(BigIntModPow(DecimalToBigInt("3"), DecimalToBigInt("4"), ten)), "1");
  EXPECT_TRUE(BigIntModPow(seven, seven, BigInt()).IsZero());  // zero modulus
  EXPECT_EQ(BigIntCompare(seven, ten), Ordering::kLess);
  EXPECT_EQ(BigIntCompare(DecimalToBigInt("-7"), seven), Ordering::kEqual);  // magnitudes
}

// Int2Hex writes upper-case digits padded to an even length (15 gives 0F, 256 gives 0100) and
// refuses signs, spaces, points and empty text; Hex2Int takes either case but no 0x prefix. The
// last case is 2^128 - 1.
TEST(NumberCommands, Int2HexAndHex2Int) {
  const struct {
    std::string_view in;
    std::string_view out;
  } to_hex[] = {{"255", "FF"}, {"256", "0100"}, {"0", "00"}, {"15", "0F"},
                {"4294967296", "0100000000"}, {"12a", ""}, {"-5", ""}, {"", ""},
                {"1.5", ""}, {" 1", ""}};
  for (const auto& c : to_hex) EXPECT_EQ(Int2Hex(c.in), c.out) << c.in;
  const struct {
    std::string_view in;
    std::string_view out;
  } to_int[] = {{"FF", "255"}, {"ff", "255"}, {"100", "256"}, {"0", "0"}, {"000", "0"},
                {"0x10", ""},  {"", ""},      {"G", ""},      {"1 2", ""},
                {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "340282366920938463463374607431768211455"}};
  for (const auto& c : to_int) EXPECT_EQ(Hex2Int(c.in), c.out) << c.in;
}

// Every byte value at the front, in the middle and at the end of a number text.
TEST(NumberCommands, EveryCharacterOutsideTheDigitsIsRefused) {
  // Each byte value goes before, between and after the digits 1 and 2; only a decimal digit keeps
  // Int2Hex from answering empty, and only a hex digit of either case does so for Hex2Int.
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const bool decimal = c >= '0' && c <= '9';
    const bool hex = decimal || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    for (const std::string& text : {std::string(1, c) + "12", "1" + std::string(1, c) + "2",
                                    "12" + std::string(1, c)}) {
      SCOPED_TRACE(code);
      EXPECT_EQ(Int2Hex(text).empty(), !decimal);
      EXPECT_EQ(Hex2Int(text).empty(), !hex);
    }
  }
}

// Counts are taken modulo 32, so 32 leaves the word unchanged, 33 acts as 1, and a negative left
// count rotates right; 0x80000001 rotated left by one is 3.
TEST(NumberCommands, RolAndRor) {
  EXPECT_EQ(static_cast<std::uint32_t>(cryptolib::Rol(static_cast<std::int32_t>(0x80000001), 1)),
            3u);
  EXPECT_EQ(static_cast<std::uint32_t>(cryptolib::Ror(1, 33)), 0x80000000u);
  EXPECT_EQ(cryptolib::Rol(0x12345678, 32), 0x12345678);
  EXPECT_EQ(cryptolib::Rol(0x12345678, -4), cryptolib::Ror(0x12345678, 4));
  EXPECT_EQ(cryptolib::Ror(0x12345678, 8), 0x78123456);
}

// With exponent 1 the signature is the digest reduced by the modulus, and verification accepts the
// modulus in lower case.
TEST(RsaCommands, SmallModulusGivesTheReducedDigest) {
  // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72, which is 0x36 mod 197 (0xC5).
  EXPECT_EQ(RsaSign("abc", "1", "C5"), "36");
  EXPECT_TRUE(RsaVerify("abc", "36", "1", "c5"));
}

// Empty data, an empty exponent, a space inside the exponent or modulus, a non-hex exponent and a
// zero modulus each give an empty signature or a failed verification.
TEST(RsaCommands, BadInputGivesEmptyOrFalse) {
  EXPECT_EQ(RsaSign("", "3", "C5"), "");
  EXPECT_EQ(RsaSign("abc", "", "C5"), "");
  EXPECT_EQ(RsaSign("abc", "0 3", "C5"), "");
  EXPECT_EQ(RsaSign("abc", "3", "C5 "), "");
  EXPECT_EQ(RsaSign("abc", "3", "0"), "");  // a zero modulus
  EXPECT_FALSE(RsaVerify("", "01", "3", "C5"));
  EXPECT_FALSE(RsaVerify("abc", "", "3", "C5"));
  EXPECT_FALSE(RsaVerify("abc", "01", "x", "C5"));
  EXPECT_FALSE(RsaVerify("abc", "01", "3", "00"));
}

}  // namespace
}  // namespace quillan
