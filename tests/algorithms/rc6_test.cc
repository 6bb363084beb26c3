#include "algorithms/rc6.h"

#include <cryptopp/rc6.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "support/block_cipher_checks.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::BytesToHex;
using testing::RandomBytes;

std::unique_ptr<BlockCipher> MakeRc6() { return std::make_unique<Rc6>(); }

// Crypto++'s RC6 in one direction, keyed through its unchecked key set-up.
template <typename Direction>
std::unique_ptr<CryptoPP::BlockCipher> UncheckedPeer(const Bytes& key) {
  auto peer = std::make_unique<Direction>();
  peer->UncheckedSetKey(key.data(), static_cast<unsigned>(key.size()),
                        CryptoPP::g_nullNameValuePairs);
  return peer;
}

TEST(Rc6, Identity) {
  Rc6 cipher;
  EXPECT_EQ(cipher.Id(), 4);
  EXPECT_EQ(cipher.Algorithm(), "RC6");
  EXPECT_EQ(cipher.MaxKeySize(), 2048u);
  EXPECT_EQ(cipher.BlockSize(), 128u);
}

TEST(Rc6, KnownAnswerVectors) { testing::RunBlockCipherVectors("rc6.vec", "Rc6", MakeRc6); }

TEST(Rc6, KnownAnswerTestPasses) { EXPECT_TRUE(Rc6().KnownAnswerTest()); }

// Crypto++'s checked interface takes RC6 keys of 16, 24 and 32 bytes only; its key set-up
// itself, which this test calls directly, handles any length as RC6 does. A key size that is
// not a whole number of bytes reads only the whole bytes, and a 4-bit key is the empty key.
TEST(Rc6, AgreesWithCryptoppOnEveryKeySize) {
  const auto peer = [](const Bytes& key, std::uint32_t,
                       bool encrypt) -> std::unique_ptr<CryptoPP::BlockCipher> {
    if (encrypt) return UncheckedPeer<CryptoPP::RC6::Encryption>(key);
    return UncheckedPeer<CryptoPP::RC6::Decryption>(key);
  };
  Rc6 cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, peer, 4,
                                         {.first_bits = 4, .keys_per_size = 2, .blocks = 4});
}

// The key lengths that Crypto++'s checked interface takes (16, 24 and 32 bytes) agree through it
// too.
TEST(Rc6, AgreesWithCryptoppThroughItsCheckedInterface) {
  std::mt19937 rng(40);
  Rc6 cipher;
  for (std::size_t key_bytes : {16u, 24u, 32u}) {
    const Bytes key = RandomBytes(rng, key_bytes);
    cipher.Init(key.data(), static_cast<std::uint32_t>(key_bytes * 8));
    CryptoPP::RC6::Encryption encrypt(key.data(), key_bytes);
    CryptoPP::RC6::Decryption decrypt(key.data(), key_bytes);
    SCOPED_TRACE(key_bytes);
    testing::ExpectSameBlocksAsPeer(cipher, encrypt, decrypt, rng, 8);
  }
}

// The key buffer is 256 bytes of zeros under the key, so a key's trailing zero bytes only
// change the word count c: a 255-byte key and the same key with a zero byte appended give
// the same 64 words.
TEST(Rc6, TrailingZeroByteWithinTheLastWordChangesNothing) {
  std::mt19937 rng(44);
  Bytes key = RandomBytes(rng, 255);
  Rc6 a, b;
  a.Init(key.data(), 255 * 8);
  key.push_back(0);
  b.Init(key.data(), 256 * 8);
  const Bytes block = RandomBytes(rng, 16);
  Bytes out_a(16), out_b(16);
  a.EncryptECB(block.data(), out_a.data());
  b.EncryptECB(block.data(), out_b.data());
  EXPECT_EQ(BytesToHex(out_a), BytesToHex(out_b));
}

TEST(Rc6, ModesRoundTrip) {
  for (std::uint32_t bits : {8u, 128u, 160u, 256u, 2048u}) {
    testing::CheckModeRoundTrips(MakeRc6, bits, bits);
  }
}

}  // namespace
}  // namespace quillan
