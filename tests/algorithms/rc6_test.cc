#include "algorithms/rc6.h"

#include <cryptopp/rc6.h>
#include <gtest/gtest.h>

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
using testing::RandomBytes;

// A 4-bit key is taken: it is the empty key.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Rc6",
                             .make = [] { return std::make_unique<Rc6>(); },
                             .id = 4,
                             .algorithm = "RC6",
                             .max_key_bits = 2048,
                             .block_bits = 128,
                             .vector_file = "rc6.vec",
                             .vector_section = "Rc6",
                             .smallest_key_bits = 4,
                             .round_trip_key_bits = {8, 128, 160, 256, 2048},
                             .round_trip_messages = 12}),
                         testing::BlockCipherCaseName);

// Crypto++'s RC6 in one direction, keyed through its unchecked key set-up.
template <typename Direction>
std::unique_ptr<CryptoPP::BlockCipher> UncheckedPeer(const Bytes& key) {
  auto peer = std::make_unique<Direction>();
  peer->UncheckedSetKey(key.data(), static_cast<unsigned>(key.size()),
                        CryptoPP::g_nullNameValuePairs);
  return peer;
}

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

}  // namespace
}  // namespace quillan
