#include "algorithms/cast256.h"

#include <cryptopp/cast.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;

// Keys of 4 bits up are taken; a short key is the longest one with zero bytes at its end.
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(BlockCipherCase{
                             .name = "Cast256",
                             .make = [] { return std::make_unique<Cast256>(); },
                             .id = 15,
                             .algorithm = "Cast256",
                             .max_key_bits = 256,
                             .block_bits = 128,
                             .vector_file = "cast256.vec",
                             .vector_section = "Cast256",
                             .smallest_key_bits = 4,
                             .zero_padded_keys = true,
                             .round_trip_key_bits = {40, 128, 160, 192, 256},
                             .round_trip_messages = 12}),
                         testing::BlockCipherCaseName);

// Every key is its key_bits / 8 bytes followed by zeros up to 32 bytes. Crypto++ takes keys of
// 16, 20, ..., 32 bytes and pads them to 32 the same way, so a shorter key or one that is not
// a whole number of words is handed to it padded with zeros to the next length it takes.
TEST(Cast256, AgreesWithCryptoppOnEveryKeySize) {
  const auto peer = [](const Bytes& key, std::uint32_t,
                       bool encrypt) -> std::unique_ptr<CryptoPP::BlockCipher> {
    Bytes k = key;
    k.resize(std::max<std::size_t>(16, (k.size() + 3) / 4 * 4), 0);
    if (encrypt) return std::make_unique<CryptoPP::CAST256::Encryption>(k.data(), k.size());
    return std::make_unique<CryptoPP::CAST256::Decryption>(k.data(), k.size());
  };
  Cast256 cipher;
  testing::ExpectEveryKeySizeMatchesPeer(cipher, peer, 15,
                                         {.first_bits = 4, .keys_per_size = 6, .blocks = 8});
}

}  // namespace
}  // namespace quillan
