#include "algorithms/misty1.h"

#include <botan/block_cipher.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "algorithms/block64_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

namespace checks = testing::block64;
using testing::Bytes;
using testing::BytesToHex;

std::unique_ptr<BlockCipher> MakeMisty1() { return std::make_unique<Misty1>(); }

TEST(Misty1Test, Identity) {
  Misty1 cipher;
  EXPECT_EQ(cipher.Id(), 11);
  EXPECT_EQ(cipher.Algorithm(), "Misty1");
  EXPECT_EQ(cipher.MaxKeySize(), 128u);
  EXPECT_EQ(cipher.BlockSize(), 64u);
}

TEST(Misty1Test, KnownAnswers) {
  testing::RunBlockCipherVectors("misty1.vec", "Misty1", MakeMisty1);
  EXPECT_TRUE(Misty1().KnownAnswerTest());
}

TEST(Misty1Test, KeySizes) {
  checks::ExpectShortKeysZeroPadded(MakeMisty1);
  checks::ExpectSubByteKeyRefused(MakeMisty1);
}

TEST(Misty1Test, ModeRoundTrips) { checks::ExpectModeRoundTrips(MakeMisty1); }

// Botan's MISTY1 takes only 16-byte keys: a shorter key is given to it zero-padded, as this
// class pads it.
TEST(Misty1Test, AgreesWithBotanOnRandomKeysOfEverySize) {
  std::mt19937 rng(2994);
  auto peer = Botan::BlockCipher::create_or_throw("MISTY1");
  Misty1 cipher;
  for (std::uint32_t bits = 8; bits <= 128; bits += 4) {
    for (int trial = 0; trial < 8; ++trial) {
      const Bytes key = checks::RandomBytes(rng, 16);
      Bytes padded(16, 0);
      std::copy_n(key.begin(), bits / 8, padded.begin());
      const Bytes plain = checks::RandomBytes(rng, 8);
      SCOPED_TRACE("bits " + std::to_string(bits) + " key " + BytesToHex(key));
      cipher.Init(key.data(), bits);
      peer->set_key(padded.data(), padded.size());
      Bytes ours(8), theirs(8);
      cipher.EncryptECB(plain.data(), ours.data());
      peer->encrypt(plain.data(), theirs.data());
      EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
      cipher.DecryptECB(plain.data(), ours.data());
      peer->decrypt(plain.data(), theirs.data());
      EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
    }
  }
}

}  // namespace
}  // namespace quillan
