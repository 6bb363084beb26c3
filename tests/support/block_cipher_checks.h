// Checks shared by the block cipher tests: agreement with a peer library's block transform
// and chaining modes on random keys and data, round trips through the frame's chaining modes,
// and the key-size rules that the classes add to the frame's.
#ifndef QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_
#define QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_CHECKS_H_

#include <cryptopp/cryptlib.h>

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

// Makes the peer's block cipher in one direction from the key bytes our class uses (key_bits
// div 8 bytes), mapped to the peer's own key rules (padding, for instance).
using PeerFactory = std::function<std::unique_ptr<CryptoPP::BlockCipher>(
    const Bytes& key, std::uint32_t key_bits, bool encrypt)>;

// Every key size the class accepts: 4, 8, ..., MaxKeySize bits.
std::vector<std::uint32_t> AcceptedKeySizes(const Cipher& cipher);

// Encrypts random blocks with the keyed cipher and with the keyed peer, and decrypts them
// with both; all four results must agree.
void ExpectSameBlocksAsPeer(BlockCipher& cipher, const CryptoPP::BlockTransformation& peer_encrypt,
                            const CryptoPP::BlockTransformation& peer_decrypt, std::mt19937& rng,
                            int blocks);

// Which keys ExpectEveryKeySizeMatchesPeer tries.
struct KeySweep {
  // The sizes run first_bits, first_bits + 4, ..., last_bits (0: MaxKeySize).
  std::uint32_t first_bits = 8;
  std::uint32_t last_bits = 0;
  // Random bytes drawn per key (0: the size rounded up to whole bytes); the class reads what
  // it reads of them, the peer gets the size's whole bytes.
  std::size_t key_bytes = 0;
  int keys_per_size = 1;
  int blocks = 3;
};

// Every key size of sweep: random keys, each with random blocks through EncryptECB and
// DecryptECB against the peer.
void ExpectEveryKeySizeMatchesPeer(BlockCipher& cipher, const PeerFactory& peer,
                                   std::uint32_t seed = 1, const KeySweep& sweep = {});

// The class through the frame's text modes on random keys of key_bits (0: of 1 to
// max_key_bytes bytes each, 0: MaxKeySize / 8): with no IV given the frame starts from IV = E_K(0), so 8-bit CFB
// must equal the peer's CFB with a one-byte feedback and that IV, and whole CBC blocks the
// peer's CBC; both decrypt (in place) to the plaintext at random lengths, partial final blocks
// included.
void ExpectModesMatchPeer(BlockCipher& cipher, const PeerFactory& peer, std::uint32_t key_bits,
                          std::uint32_t seed = 2, int trials = 12,
                          std::size_t max_key_bytes = 0);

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
