// Random-data checks shared by the block cipher tests: agreement with a peer library's block
// transform, and round trips through the frame's chaining modes.
#ifndef QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_
#define QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_

#include <cryptopp/cryptlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "cryptolib/block_cipher.h"
#include "support/vector_file.h"

namespace quillan::testing {

using BlockCipherFactory = std::function<std::unique_ptr<BlockCipher>()>;

Bytes RandomBytes(std::mt19937& rng, std::size_t n);

// Every key size the class accepts: 4, 8, ..., MaxKeySize bits.
std::vector<std::uint32_t> AcceptedKeySizes(const Cipher& cipher);

// Encrypts random blocks with the keyed cipher and with the keyed peer, and decrypts them
// with both; all four results must agree.
void ExpectSameBlocksAsPeer(BlockCipher& cipher, const CryptoPP::BlockTransformation& peer_encrypt,
                            const CryptoPP::BlockTransformation& peer_decrypt, std::mt19937& rng,
                            int blocks);

// For each chaining mode: random keys of key_bits, random lengths up to max_length (partial
// final blocks included), Encrypt with one object and Decrypt with another keyed the same way
// must give the message back, and the ciphertext must differ from it.
void CheckModeRoundTrips(const BlockCipherFactory& make, std::uint32_t key_bits,
                         std::uint32_t seed, int messages = 12, std::size_t max_length = 300);

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_
