// MARS. There is no peer-library check: the general-purpose libraries implement the revised
// MARS key expansion (a different stirring of the key and a different fixing rule), so the
// same key gives other subkeys there; Crypto++ encrypts the first stored vector's plaintext to
// c75ee5ad17c469e0caa9cbdb5ea07d6f, not f94512a9b42d034ec4792204d708a69b. The published
// vectors, the published expanded keys and a key on which the two fixing rules differ pin
// this expansion down instead.
#include "algorithms/mars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;

// Keys shorter than one 32-bit word have nothing to expand and are refused. The mode round
// trips run on every key size the class takes.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Mars",
                             .make = [] { return std::make_unique<Mars>(); },
                             .id = 13,
                             .algorithm = "Mars",
                             .max_key_bits = 1248,
                             .block_bits = 128,
                             .vector_file = "mars.vec",
                             .vector_section = "Mars",
                             .smallest_key_bits = 32,
                             .round_trip_key_bits = {},
                             .round_trip_messages = 3,
                             .round_trip_max_length = 100}),
                         testing::BlockCipherCaseName);

// The 40 expanded words of the published test keys, multiplication keys fixed.
TEST(Mars, ExpandedKeysMatchPublishedValues) {
  const struct {
    const char* key;
    std::uint32_t expected[Mars::kSubkeyCount];
  } cases[] = {
      {"3251b3dede96c2836b9e063938244c99",
       {0x107f46e3, 0x39ad6bbf, 0xaca8391d, 0x44ed470a, 0xad55b583, 0x92110113, 0x54b14fdb,
        0xf205608b, 0xa9a28c86, 0xbf72c2c3, 0xf61ee573, 0x2ea0a3f7, 0x0a9cf79f, 0x59304a1f,
        0x512724f6, 0x367da517, 0xef526563, 0x25b0ed67, 0xfa465e58, 0x240a3743, 0x7853b1f3,
        0x4e240a9f, 0xc17dbecc, 0xaddaf83b, 0xbfa7fef7, 0x0707ea83, 0x617a9c9d, 0xd1679d07,
        0xc1145fe7, 0x67c8d86b, 0xd682cdb0, 0xb8d7c197, 0xd233542f, 0x650b9107, 0x32658199,
        0xd17af7bb, 0x5402a899, 0x800a2588, 0xaa01ba64, 0x6fff9d90}},
      {"791739a58b04581a93a953a82c10411dd158860838874d95",
       {0x4a6aebc3, 0x768beddd, 0x1e423871, 0xf8025453, 0xa7c4735e, 0x27ed4143, 0x756416db,
        0xc8becd2b, 0x8cf25e26, 0xd6b74c8f, 0xc9228fe4, 0x8358a8b7, 0x52d355e2, 0x79da8313,
        0x34f9b718, 0xaec232ff, 0x47b58b4a, 0xb4d4b333, 0xc1edc83b, 0x8262694b, 0x34383327,
        0x57b83157, 0x28a3944b, 0x364b51cf, 0x765df4d0, 0xd32bfa13, 0x5c46ca3f, 0x59d46817,
        0x8418566a, 0x9a84017b, 0x1c513de5, 0x5b93f74f, 0xb5b9ad02, 0x9a1d6973, 0x54b5bc74,
        0xefb92a6f, 0x98bbd3f0, 0x3eb92df5, 0x36b8fdf3, 0x7ebf1ddf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Bytes key = HexToBytes(c.key);
    std::uint32_t subkeys[Mars::kSubkeyCount];
    MarsExpandKey(key.data(), static_cast<std::uint32_t>(key.size() * 8), subkeys);
    for (int i = 0; i < Mars::kSubkeyCount; ++i) EXPECT_EQ(subkeys[i], c.expected[i]) << i;
  }
}

// Bit 31 of the fixing mask: set when bits 22..31 of the word are all clear.
TEST(Mars, FixingMaskKeepsTopBitOfARunOfZeros) {
  const Bytes key = HexToBytes("078320f42242a0c6cecf793b62030662");
  std::uint32_t subkeys[Mars::kSubkeyCount];
  MarsExpandKey(key.data(), 128, subkeys);
  EXPECT_EQ(subkeys[25], 0xee918cdfu);
}

// Only whole 32-bit words of the key count: the bytes (and nibbles) past the last whole word
// change nothing.
TEST(Mars, IgnoresKeyBytesPastTheLastWholeWord) {
  std::mt19937 rng(7);
  const Bytes key = testing::RandomBytes(rng, 160);
  const struct {
    std::uint32_t bits;
    std::uint32_t whole_word_bits;
  } cases[] = {{36, 32}, {48, 32}, {60, 32}, {100, 96}, {1244, 1216}, {1248, 1248}};
  const Bytes plain = HexToBytes("00112233445566778899aabbccddeeff");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    Mars cipher;
    Bytes expected(16), out(16);
    cipher.Init(key.data(), c.whole_word_bits);
    cipher.EncryptECB(plain.data(), expected.data());
    Bytes altered = key;  // the bytes past the whole words differ, the words do not
    for (std::size_t i = c.whole_word_bits / 8; i < altered.size(); ++i) altered[i] ^= 0x5A;
    cipher.Init(altered.data(), c.bits);
    cipher.EncryptECB(plain.data(), out.data());
    EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
  }
}

}  // namespace
}  // namespace quillan
