// Checks shared by the block cipher tests that need nothing but the class itself: round trips
// through the frame's chaining modes, and the key-size rules that the classes add to the
// frame's. The comparisons with other libraries live in block_cipher_peer_checks.h.
#ifndef QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_
#define QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "cryptolib/frame/block_cipher.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan::testing {

using BlockCipherFactory = std::function<std::unique_ptr<BlockCipher>()>;

// Every key size the class accepts: 4, 8, ..., MaxKeySize bits.
std::vector<std::uint32_t> AcceptedKeySizes(const Cipher& cipher);

// A random key of key_bits, or of 1 to max_key_bytes bytes when key_bits is 0; returns its
// size in bits.
std::uint32_t DrawKey(std::mt19937& rng, std::uint32_t key_bits, std::size_t max_key_bytes,
                      Bytes& key);

// For each chaining mode: random keys of key_bits (0: of 1 to MaxKeySize / 8 bytes each),
// random lengths up to max_length (partial final blocks included), Encrypt with one object and
// Decrypt with another keyed the same way must give the message back, again in place after
// Reset, and the ciphertext must differ from it.
void CheckModeRoundTrips(const BlockCipherFactory& make, std::uint32_t key_bits,
                         std::uint32_t seed, int messages = 12, std::size_t max_length = 300);

// Every size below smallest_bits (0 included) is refused with "Invalid key size", taking the
// key the object had and leaving it usable; so is a size above MaxKeySize. The smallest and
// the largest size are taken.
void ExpectKeySizeLimits(BlockCipher& cipher, std::uint32_t smallest_bits);

// A fixed-length schedule pads a short key with zero bytes at its end; size_bits that are
// not a multiple of 8 use only the whole bytes.
void ExpectShortKeysZeroPadded(const BlockCipherFactory& make);

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_
