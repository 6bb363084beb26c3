#include "algorithms/rijndael.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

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
using testing::RandomBytes;

// A Rijndael object that runs the table-driven rounds, or the AES instructions.
testing::BlockCipherFactory RijndaelOn(bool instructions) {
  return [instructions]() -> std::unique_ptr<BlockCipher> {
    auto cipher = std::make_unique<Rijndael>();
    EXPECT_EQ(cipher->UseHardware(instructions), instructions);
    return cipher;
  };
}

// The shared checks run on the table-driven rounds and, where the processor has them, on the
// AES instructions. Keys of 4 bits up are taken.
std::vector<BlockCipherCase> RijndaelCases() {
  std::vector<BlockCipherCase> cases;
  for (const bool instructions : {false, true}) {
    if (instructions && !Rijndael::HardwareAvailable()) continue;
    cases.push_back({.name = instructions ? "RijndaelAesInstructions" : "RijndaelTables",
                     .make = RijndaelOn(instructions),
                     .id = 9,
                     .algorithm = "Rijndael",
                     .max_key_bits = 256,
                     .block_bits = 128,
                     .vector_file = "rijndael.vec",
                     .vector_section = "Rijndael",
                     .smallest_key_bits = 4,
                     .round_trip_key_bits = {128, 160, 192, 256},
                     .round_trip_messages = 12});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks, ::testing::ValuesIn(RijndaelCases()),
                         testing::BlockCipherCaseName);

// The tests of Rijndael's own rules below run on both paths too.
class RijndaelPath : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !Rijndael::HardwareAvailable()) {
      GTEST_SKIP() << "this processor has no AES instructions";
    }
  }

  std::unique_ptr<Rijndael> Make() const {
    auto cipher = std::make_unique<Rijndael>();
    EXPECT_EQ(cipher->UseHardware(GetParam()), GetParam());
    return cipher;
  }
};

INSTANTIATE_TEST_SUITE_P(Rounds, RijndaelPath, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "AesInstructions" : "Tables";
                         });

// A key is rounded up to 16, 24 or 32 bytes with zeros, and the zeros are part of the key:
// a 17- or 20-byte key is the 24-byte key that ends in zeros, with 12 rounds (and the AES key
// of the peer library, in block_cipher_peer_test.cc).
TEST_P(RijndaelPath, ShortKeysArePaddedWithZeros) {
  const struct {
    std::uint32_t key_bits;
    int rounds;
    std::size_t aes_key_bytes;
  } cases[] = {
      {4, 10, 16},   {8, 10, 16},   {64, 10, 16},  {128, 10, 16}, {132, 10, 16},
      {136, 12, 24}, {160, 12, 24}, {188, 12, 24}, {192, 12, 24}, {196, 12, 24},
      {200, 14, 32}, {224, 14, 32}, {252, 14, 32}, {256, 14, 32},
  };
  const Bytes key = HexToBytes("8d2e60365f17c7df1040d7501b4a7b5a59e3e1d4b1f1cd5ad1a9c2e5e4f0a1b3");
  const Bytes block = HexToBytes("00112233445566778899aabbccddeeff");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key_bits);
    auto cipher = Make();
    cipher->Init(key.data(), c.key_bits);
    EXPECT_EQ(cipher->Rounds(), c.rounds);
    Bytes padded = key;
    padded.resize(c.key_bits / 8);
    padded.resize(c.aes_key_bytes, 0);
    auto explicit_padding = Make();
    explicit_padding->Init(padded.data(), static_cast<std::uint32_t>(padded.size() * 8));
    Bytes ours(16), expected(16);
    cipher->EncryptECB(block.data(), ours.data());
    explicit_padding->EncryptECB(block.data(), expected.data());
    EXPECT_EQ(BytesToHex(ours), BytesToHex(expected));
  }
}

TEST_P(RijndaelPath, WipeRefusesWork) {
  auto cipher = Make();
  const Bytes key(32, 0x5a);
  cipher->Init(key.data(), 256);
  cipher->Wipe();
  EXPECT_FALSE(cipher->Initialized());
  EXPECT_EQ(cipher->Rounds(), 0);
  std::uint8_t block[16] = {};
  EXPECT_THROW(cipher->EncryptECB(block, block), BlockCipherError);
  EXPECT_THROW(cipher->DecryptECB(block, block), BlockCipherError);
}

// The path can change between blocks of one key: both use the same round keys.
TEST(Rijndael, TablesAndAesInstructionsAgree) {
  if (!Rijndael::HardwareAvailable()) GTEST_SKIP() << "this processor has no AES instructions";
  std::mt19937 rng(99);
  Rijndael cipher;
  EXPECT_TRUE(cipher.UsesHardware());  // the default where available
  for (std::uint32_t bits : testing::AcceptedKeySizes(cipher)) {
    const Bytes key = RandomBytes(rng, (bits + 7) / 8);
    cipher.Init(key.data(), bits);
    for (int i = 0; i < 4; ++i) {
      const Bytes block = RandomBytes(rng, 16);
      Bytes tables(16), instructions(16);
      cipher.UseHardware(false);
      cipher.EncryptECB(block.data(), tables.data());
      cipher.UseHardware(true);
      cipher.EncryptECB(block.data(), instructions.data());
      ASSERT_EQ(BytesToHex(instructions), BytesToHex(tables)) << bits;
      cipher.DecryptECB(block.data(), instructions.data());
      cipher.UseHardware(false);
      cipher.DecryptECB(block.data(), tables.data());
      ASSERT_EQ(BytesToHex(instructions), BytesToHex(tables)) << bits;
      cipher.UseHardware(true);
    }
  }
}

}  // namespace
}  // namespace quillan
