// BigInt's representation and conversions, its modular arithmetic against Botan, and the
// rsaen, rsade, int2hex and hex2int commands.
#include <botan/auto_rng.h>
#include <botan/bigint.h>
#include <botan/numthry.h>
#include <botan/rsa.h>
#include <gtest/gtest.h>

#include <random>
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

std::string RandomBytes(std::size_t n, std::mt19937& rng) {
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

Botan::BigInt ToBotan(const std::string& bytes) {
  return Botan::BigInt(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string FromBotan(const Botan::BigInt& n) {
  const std::vector<std::uint8_t> bytes = Botan::BigInt::encode(n);
  return bytes.empty() ? std::string(1, '\0') : std::string(bytes.begin(), bytes.end());
}

TEST(BigInt, RepresentationIsBase2To31) {
  const BigInt two_to_31 = BitsToBigInt("1" + std::string(31, '0'));
  EXPECT_EQ(two_to_31.magnitude, (std::vector<std::uint32_t>{2, 0, 1}));
  EXPECT_EQ(BytesToBigInt(std::string("\x00\x00", 2)).magnitude,
            (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(BytesToBigInt("\xFF\xFF\xFF\xFF").magnitude,
            (std::vector<std::uint32_t>{2, 0x7FFFFFFF, 1}));
  EXPECT_EQ(BigIntToBits(two_to_31), "1" + std::string(31, '0'));
  EXPECT_EQ(BigIntToBits(BigInt()), "0");
  EXPECT_EQ(BigIntToBytes(BigInt()), std::string(1, '\0'));
  EXPECT_EQ(BitsToBigInt("000101").magnitude, (std::vector<std::uint32_t>{1, 5}));
}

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
  EXPECT_EQ(DecimalToBigInt("-5").sign, 0);
}

// Bytes drawn from 00, 01, 7F, 80 and FF: runs of all-zero and all-one limbs are where
// long division's quotient estimate needs its corrections.
std::string PatternedBytes(std::size_t n, std::mt19937& rng) {
  static constexpr char kBytes[] = {'\x00', '\x01', '\x7F', '\x80', '\xFF'};
  std::string out(n, '\0');
  for (char& c : out) c = kBytes[rng() % 5];
  return out;
}

TEST(BigInt, ConversionsAndArithmeticMatchBotan) {
  std::mt19937 rng(11);
  for (int i = 0; i < 120; ++i) {
    auto make = i % 2 == 0 ? RandomBytes : PatternedBytes;
    const std::size_t bytes = 1 + rng() % 300;
    const std::string a = make(bytes, rng);
    const std::string n = make(1 + rng() % 260, rng);
    const std::string e = make(1 + rng() % 40, rng);
    const Botan::BigInt ba = ToBotan(a), bn = ToBotan(n), be = ToBotan(e);
    EXPECT_EQ(BigIntToBytes(BytesToBigInt(a)), FromBotan(ba));
    EXPECT_EQ(BigIntToDecimal(BytesToBigInt(a)), ba.to_dec_string());
    EXPECT_EQ(BigIntToBytes(DecimalToBigInt(ba.to_dec_string())), FromBotan(ba));
    if (bn.is_zero()) continue;
    EXPECT_EQ(BigIntToBytes(BigIntMod(BytesToBigInt(a), BytesToBigInt(n))), FromBotan(ba % bn));
    if (bn < 2) continue;
    // Both odd (Montgomery) and even moduli.
    EXPECT_EQ(BigIntToBytes(BigIntModPow(BytesToBigInt(a), BytesToBigInt(e), BytesToBigInt(n))),
              FromBotan(Botan::power_mod(ba, be, bn)))
        << "modulus " << bn.to_hex_string();
  }
}

TEST(BigInt, ModPowEdgeCases) {
  const BigInt seven = DecimalToBigInt("7"), ten = DecimalToBigInt("10");
  EXPECT_TRUE(BigIntModPow(DecimalToBigInt("14"), seven, seven).IsZero());   // base = 0 mod n
  EXPECT_EQ(BigIntToDecimal(BigIntModPow(DecimalToBigInt("3"), BigInt(), seven)), "1");
  EXPECT_EQ(BigIntToDecimal(BigIntModPow(DecimalToBigInt("3"), DecimalToBigInt("4"), ten)), "1");
  EXPECT_TRUE(BigIntModPow(seven, seven, BigInt()).IsZero());  // zero modulus
  EXPECT_EQ(BigIntCompare(seven, ten), Ordering::kLess);
  EXPECT_EQ(BigIntCompare(DecimalToBigInt("-7"), seven), Ordering::kEqual);  // magnitudes
}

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

  std::mt19937 rng(5);
  for (int i = 0; i < 20; ++i) {
    std::string bytes = RandomBytes(1 + rng() % 200, rng);
    bytes[0] = static_cast<char>(bytes[0] | 1);
    const std::string decimal = ToBotan(bytes).to_dec_string();
    EXPECT_EQ(Int2Hex(decimal), BytesToHex(bytes));
    EXPECT_EQ(Hex2Int(BytesToHex(bytes)), decimal);
  }
}

// Long numbers take GMP's divide-and-conquer conversions; leading zeros are allowed in both
// directions and dropped from the decimal result, while the hex result keeps an even length.
TEST(NumberCommands, LongNumbersMatchBotan) {
  std::mt19937 rng(9);
  for (const std::size_t bytes : {1u, 7u, 8u, 9u, 63u, 500u, 2049u, 4200u}) {
    SCOPED_TRACE(bytes);
    std::string value = RandomBytes(bytes, rng);
    value[0] = static_cast<char>(value[0] | 1);
    const std::string decimal = ToBotan(value).to_dec_string();
    const std::string hex = BytesToHex(value);
    EXPECT_EQ(Int2Hex(decimal), hex);
    EXPECT_EQ(Int2Hex("000" + decimal), hex);
    EXPECT_EQ(Hex2Int(hex), decimal);
    std::string lower_with_zeros = "0000" + hex;
    for (char& c : lower_with_zeros) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(Hex2Int(lower_with_zeros), decimal);
    // A digit that is not one anywhere in a long text refuses the whole text.
    std::string broken = decimal;
    broken[broken.size() / 2] = 'x';
    EXPECT_EQ(Int2Hex(broken), "");
    broken = hex;
    broken[broken.size() / 2] = 'g';
    EXPECT_EQ(Hex2Int(broken), "");
  }
  EXPECT_EQ(Int2Hex(std::string(5000, '0')), "00");
  EXPECT_EQ(Hex2Int(std::string(5000, '0')), "0");
}

// Every byte value at the front, in the middle and at the end of a number text.
TEST(NumberCommands, EveryCharacterOutsideTheDigitsIsRefused) {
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

TEST(NumberCommands, RolAndRor) {
  EXPECT_EQ(static_cast<std::uint32_t>(cryptolib::Rol(static_cast<std::int32_t>(0x80000001), 1)),
            3u);
  EXPECT_EQ(static_cast<std::uint32_t>(cryptolib::Ror(1, 33)), 0x80000000u);
  EXPECT_EQ(cryptolib::Rol(0x12345678, 32), 0x12345678);
  EXPECT_EQ(cryptolib::Rol(0x12345678, -4), cryptolib::Ror(0x12345678, 4));
  EXPECT_EQ(cryptolib::Ror(0x12345678, 8), 0x78123456);
}

TEST(RsaCommands, SmallModulusGivesTheReducedDigest) {
  // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72; mod 197 by Botan.
  const Botan::BigInt m("0x900150983cd24fb0d6963f7d28e17f72");
  const std::uint32_t reduced = static_cast<std::uint32_t>(m % 197);
  char expected[3];
  std::snprintf(expected, sizeof(expected), "%02X", reduced);
  EXPECT_EQ(RsaSign("abc", "1", "C5"), expected);
  EXPECT_TRUE(RsaVerify("abc", expected, "1", "c5"));
}

TEST(RsaCommands, SignAndVerifyWithGeneratedKeys) {
  Botan::AutoSeeded_RNG rng;
  for (const std::size_t bits : {1024u, 2048u}) {
    SCOPED_TRACE(bits);
    const Botan::RSA_PrivateKey key(rng, bits);
    const std::string d = key.get_d().to_hex_string();
    const std::string e = key.get_e().to_hex_string();
    const std::string n = key.get_n().to_hex_string();
    const std::string data = "a message to sign";
    const std::string signature = RsaSign(data, d, n);
    ASSERT_FALSE(signature.empty());
    EXPECT_EQ(signature.size() % 2, 0u);
    EXPECT_EQ(signature.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_TRUE(RsaVerify(data, signature, e, n));
    std::string lower = signature;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(RsaVerify(data, lower, e, n));
    std::string changed = data;
    changed[3] ^= 1;
    EXPECT_FALSE(RsaVerify(changed, signature, e, n));
    EXPECT_FALSE(RsaVerify(data, signature, "3", n));
    // The signature is the digest to the power d, by Botan.
    Botan::BigInt digest("0x" + cryptolib::HashBin(data, 23));
    EXPECT_EQ(Botan::BigInt("0x" + signature), Botan::power_mod(digest, key.get_d(), key.get_n()));
  }
}

// Exponents and moduli at the edges of the exponentiation: a zero exponent, a modulus of one,
// a digest that is a multiple of the modulus, even moduli, and a 4096-bit odd modulus with a
// full-size exponent, each against Botan's power_mod of the digest.
TEST(RsaCommands, SignatureIsTheDigestToThePowerDAtTheEdges) {
  const std::string data = "abc";
  const Botan::BigInt digest("0x" + cryptolib::HashBin(data, 23));
  const std::string digest_hex = cryptolib::HashBin(data, 23);
  std::mt19937 rng(21);
  std::string n4096 = RandomBytes(512, rng);
  n4096[0] = static_cast<char>(n4096[0] | 0x80);
  n4096.back() = static_cast<char>(n4096.back() | 1);
  std::string d4096 = RandomBytes(511, rng);
  const struct {
    std::string d;
    std::string n;
  } cases[] = {
      {"0", "C5"},          {"000", "C5"},    {"1", "1"},       {"5", digest_hex},
      {"0", digest_hex},    {"10001", "C4"},  {"FFFF", "1000"}, {"3", "2"},
      {"1234567", "0000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
      {BytesToHex(d4096), BytesToHex(n4096)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d + " mod " + c.n);
    const Botan::BigInt d("0x" + c.d), n("0x" + c.n);
    const Botan::BigInt expected = digest % n == 0 ? Botan::BigInt(0)
                                                   : Botan::power_mod(digest, d, n);
    const std::string signature = RsaSign(data, c.d, c.n);
    EXPECT_EQ(signature, BytesToHex(FromBotan(expected)));
    EXPECT_TRUE(RsaVerify(data, signature, "1", c.n) == (expected == digest % n));
  }
}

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
