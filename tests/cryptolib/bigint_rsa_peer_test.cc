// BigInt's conversions and modular arithmetic, the int2hex and hex2int commands on random and
// long numbers, and RSA signatures with generated keys and at the edges of the
// exponentiation, against Botan. Linux only.
#include <botan/auto_rng.h>
#include <botan/bigint.h>
#include <botan/numthry.h>
#include <botan/rsa.h>
#include <gtest/gtest.h>

#include <cctype>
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

// The commands on random numbers of up to 200 bytes, their decimal text by Botan.
TEST(NumberCommands, Int2HexAndHex2IntMatchBotan) {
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

}  // namespace
}  // namespace quillan
