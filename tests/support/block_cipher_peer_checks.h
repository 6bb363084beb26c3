// Agreement of a block cipher class with another library's implementation of the same
// algorithm (Crypto++ or Botan): the block transform on random keys of every size, the frame's
// 8-bit CFB and CBC against the library's own mode objects, long runs through the multi-block
// calls, and chosen keys. Linux only: the libraries have no Windows builds here.
#ifndef QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_PEER_CHECKS_H_
#define QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_PEER_CHECKS_H_

#include <cryptopp/cryptlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cryptolib/frame/block_cipher.h"
#include "support/vector_file.h"

namespace quillan::testing {

// One keyed cipher of another library, both directions.
class PeerCipher {
 public:
  virtual ~PeerCipher() = default;
  virtual std::size_t BlockBytes() const = 0;
  virtual void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
  virtual void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
  // The library's own 8-bit CFB over data, from iv.
  virtual Bytes EncryptCfb8(const Bytes& iv, const Bytes& data) = 0;
  // The library's own CBC over data (whole blocks), from iv.
  virtual Bytes EncryptCbc(const Bytes& iv, const Bytes& data) = 0;
};

// Makes the peer keyed from the key bytes our class uses (key_bits div 8 bytes), mapped to the
// peer's own key rules (padding, for instance).
using PeerFactory =
    std::function<std::unique_ptr<PeerCipher>(const Bytes& key, std::uint32_t key_bits)>;

// A Crypto++ cipher from its two keyed directions.
std::unique_ptr<PeerCipher> CryptoppPeer(std::unique_ptr<CryptoPP::BlockCipher> encryption,
                                         std::unique_ptr<CryptoPP::BlockCipher> decryption);

// Crypto++'s Algorithm keyed with key (and the further constructor arguments, such as RC5's
// rounds).
template <typename Algorithm, typename... Extra>
std::unique_ptr<PeerCipher> MakeCryptoppPeer(const Bytes& key, Extra... extra) {
  return CryptoppPeer(
      std::make_unique<typename Algorithm::Encryption>(key.data(), key.size(), extra...),
      std::make_unique<typename Algorithm::Decryption>(key.data(), key.size(), extra...));
}

// Botan's block cipher of that name keyed with key; its modes are Botan's "<name>/CFB(8)" and
// "<name>/CBC/NoPadding".
std::unique_ptr<PeerCipher> BotanPeer(const std::string& name, const Bytes& key);

// Encrypts random blocks with the keyed cipher and with the keyed peer, and decrypts them
// with both; all four results must agree.
void ExpectSameBlocksAsPeer(BlockCipher& cipher, PeerCipher& peer, std::mt19937& rng,
                            int blocks);

// Which keys ExpectEveryKeySizeMatchesPeer tries.
struct KeySweep {
  // The sizes run first_bits, first_bits + 4, ..., last_bits (0: MaxKeySize), or are the
  // listed ones.
  std::uint32_t first_bits = 8;
  std::uint32_t last_bits = 0;
  std::vector<std::uint32_t> sizes = {};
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
// max_key_bytes bytes each, 0: MaxKeySize / 8): with no IV given the frame starts from
// IV = E_K(0), so 8-bit CFB must equal the peer's CFB with a one-byte feedback and that IV,
// and whole CBC blocks the peer's CBC; both decrypt (in place) to the plaintext at random
// lengths, partial final blocks included.
void ExpectModesMatchPeer(BlockCipher& cipher, const PeerFactory& peer, std::uint32_t key_bits,
                          std::uint32_t seed = 2, int trials = 12,
                          std::size_t max_key_bytes = 0);

// A run of blocks through EncryptECBBlocks and DecryptECBBlocks (the widest path the
// processor has) on a random key of key_bits equals the peer block by block.
void ExpectLongBlockRunsMatchPeer(BlockCipher& cipher, const PeerFactory& peer,
                                  std::uint32_t key_bits, std::uint32_t seed,
                                  std::size_t blocks = 301);

// The given key at key_bits and the given block: both directions equal the peer's, and
// decryption undoes encryption.
void ExpectChosenKeyMatchesPeer(BlockCipher& cipher, const PeerFactory& peer, const Bytes& key,
                                std::uint32_t key_bits, const Bytes& block);

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_BLOCK_CIPHER_PEER_CHECKS_H_
