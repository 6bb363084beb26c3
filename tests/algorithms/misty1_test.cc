#include "algorithms/misty1.h"

#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;
using testing::BytesToHex;

INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Misty1",
                             .make = [] { return std::make_unique<Misty1>(); },
                             .id = 11,
                             .algorithm = "Misty1",
                             .max_key_bits = 128,
                             .block_bits = 64,
                             .vector_file = "misty1.vec",
                             .vector_section = "Misty1",
                             .zero_padded_keys = true}),
                         testing::BlockCipherCaseName);

// Botan's MISTY1 takes only 16-byte keys: a shorter key is given to it zero-padded, as this
// class pads it.
TEST(Misty1Test, AgreesWithBotanOnRandomKeysOfEverySize) {
  std::mt19937 rng(2994);
  auto peer = Botan::BlockCipher::create_or_throw("MISTY1");
  Misty1 cipher;
  for (std::uint32_t bits = 8; bits <= 128; bits += 4) {
    for (int trial = 0; trial < 8; ++trial) {
      const Bytes key = testing::RandomBytes(rng, 16);
      Bytes padded(16, 0);
      std::copy_n(key.begin(), bits / 8, padded.begin());
      const Bytes plain = testing::RandomBytes(rng, 8);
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

// The frame's 8-bit CFB (the text format) and CBC over MISTY1 equal Botan's CFB(8) and CBC
// from the frame's IV E_K(0).
TEST(Misty1Test, ModesMatchBotan) {
  std::mt19937 rng(13);
  auto block = Botan::BlockCipher::create_or_throw("MISTY1");
  auto cfb = Botan::Cipher_Mode::create_or_throw("MISTY1/CFB(8)", Botan::ENCRYPTION);
  auto cbc = Botan::Cipher_Mode::create_or_throw("MISTY1/CBC/NoPadding", Botan::ENCRYPTION);
  Misty1 cipher;
  for (int trial = 0; trial < 16; ++trial) {
    const Bytes key = testing::RandomBytes(rng, 1 + rng() % 16);
    Bytes padded(16, 0);
    std::copy(key.begin(), key.end(), padded.begin());
    const std::size_t length = rng() % 100;
    const Bytes plain = testing::RandomBytes(rng, length);
    SCOPED_TRACE("key " + BytesToHex(key) + " length " + std::to_string(length));
    const auto bits = static_cast<std::uint32_t>(key.size() * 8);
    block->set_key(padded.data(), padded.size());
    std::uint8_t iv[8] = {};
    block->encrypt(iv);

    Bytes ours(length);
    cipher.Init(key.data(), bits);
    cipher.EncryptCFB8bit(plain.data(), ours.data(), length);
    Botan::secure_vector<std::uint8_t> theirs(plain.begin(), plain.end());
    cfb->set_key(padded.data(), padded.size());
    cfb->start(iv, sizeof(iv));
    cfb->finish(theirs);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs.data(), theirs.size()));

    const std::size_t whole = length / 8 * 8;
    cipher.Init(key.data(), bits);
    cipher.EncryptCBC(plain.data(), ours.data(), whole);
    Botan::secure_vector<std::uint8_t> chained(plain.begin(), plain.begin() + whole);
    cbc->set_key(padded.data(), padded.size());
    cbc->start(iv, sizeof(iv));
    cbc->finish(chained);
    EXPECT_EQ(BytesToHex(ours.data(), whole), BytesToHex(chained.data(), chained.size()));
  }
}

}  // namespace
}  // namespace quillan
