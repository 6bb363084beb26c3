#include "algorithms/twofish.h"

#include <cryptopp/twofish.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;

// Keys of 4 bits up are taken. The mode round trips run on every key size the class takes.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Twofish",
                             .make = [] { return std::make_unique<Twofish>(); },
                             .id = 6,
                             .algorithm = "Twofish",
                             .max_key_bits = 256,
                             .block_bits = 128,
                             .vector_file = "twofish.vec",
                             .vector_section = "Twofish",
                             .smallest_key_bits = 4,
                             .round_trip_key_bits = {},
                             .round_trip_messages = 3,
                             .round_trip_max_length = 100}),
                         testing::BlockCipherCaseName);

// The key Crypto++'s Twofish needs to match a key of `bits` bits here: the first bits / 8
// bytes, zero-padded to 16, 24 or 32 bytes as this class rounds the size up (a 132-bit key
// counts as a 192-bit one although it has only sixteen whole bytes).
Bytes PeerKey(const Bytes& key, std::uint32_t bits) {
  Bytes peer(key.begin(), key.begin() + bits / 8);
  peer.resize(bits <= 128 ? 16 : bits <= 192 ? 24 : 32, 0);
  return peer;
}

// Entries 0..7 of the four MDS-multiplied q tables, as published with the tables.
TEST(Twofish, MdsTablesMatchPublishedValues) {
  const std::uint32_t expected[4][8] = {
      {0xbcbc3275, 0xecec21f3, 0x202043c6, 0xb3b3c9f4, 0xdada03db, 0x02028b7b, 0xe2e22bfb,
       0x9e9efac8},
      {0xa9d93939, 0x67901717, 0xb3719c9c, 0xe8d2a6a6, 0x04050707, 0xfd985252, 0xa3658080,
       0x76dfe4e4},
      {0xbc75bc32, 0xecf3ec21, 0x20c62043, 0xb3f4b3c9, 0xdadbda03, 0x027b028b, 0xe2fbe22b,
       0x9ec89efa},
      {0xd939a9d9, 0x90176790, 0x719cb371, 0xd2a6e8d2, 0x05070405, 0x9852fd98, 0x6580a365,
       0xdfe476df},
  };
  const twofish::MdsTables& mds = twofish::Mds();
  for (int j = 0; j < 4; ++j) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(mds[j][x], expected[j][x]) << j << "," << x;
  }
}

// Crypto++'s Twofish uses the same byte order: keys map as PeerKey says, blocks unchanged.
// Every key size accepted here is checked on random keys and blocks, both directions.
TEST(Twofish, AgreesWithCryptoPP) {
  const auto peer = [](const Bytes& key, std::uint32_t bits,
                       bool encrypt) -> std::unique_ptr<CryptoPP::BlockCipher> {
    const Bytes k = PeerKey(key, bits);
    if (encrypt) return std::make_unique<CryptoPP::Twofish::Encryption>(k.data(), k.size());
    return std::make_unique<CryptoPP::Twofish::Decryption>(k.data(), k.size());
  };
  Twofish cipher;
  testing::ExpectEveryKeySizeMatchesPeer(
      cipher, peer, 6, {.first_bits = 4, .key_bytes = 32, .keys_per_size = 3, .blocks = 4});
}

// Long runs of blocks go through the widest path this processor has; they must equal
// Crypto++ block by block, in both directions, for each key length.
TEST(Twofish, LongBlockRunsAgreeWithCryptoPP) {
  constexpr std::size_t kBlocks = 301;
  std::mt19937 rng(71);
  for (const std::uint32_t bits : {128u, 192u, 256u}) {
    const Bytes key = testing::RandomBytes(rng, bits / 8);
    Twofish cipher;
    cipher.Init(key.data(), bits, nullptr);
    const CryptoPP::Twofish::Encryption peer_encryption(key.data(), key.size());
    const CryptoPP::Twofish::Decryption peer_decryption(key.data(), key.size());
    const Bytes data = testing::RandomBytes(rng, 16 * kBlocks);
    Bytes ours(data.size()), peers(data.size());
    cipher.EncryptECBBlocks(data.data(), ours.data(), kBlocks);
    for (std::size_t i = 0; i < data.size(); i += 16) {
      peer_encryption.ProcessBlock(data.data() + i, peers.data() + i);
    }
    EXPECT_EQ(ours, peers) << "encryption, key bits " << bits;
    cipher.DecryptECBBlocks(data.data(), ours.data(), kBlocks);
    for (std::size_t i = 0; i < data.size(); i += 16) {
      peer_decryption.ProcessBlock(data.data() + i, peers.data() + i);
    }
    EXPECT_EQ(ours, peers) << "decryption, key bits " << bits;
  }
}

}  // namespace
}  // namespace quillan
