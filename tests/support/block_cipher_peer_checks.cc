/*
 * These checks hold a block cipher class against Crypto++ or Botan. Two adapters put each library
 * behind PeerCipher, which offers both block directions plus the library's own 8-bit CFB and CBC.
 * A PeerFactory builds a fresh peer from the same key bytes for every key tried. Each check keys
 * the class with Init, drives it alongside the peer, and calls Wipe before it returns normally.
 */
#include "support/block_cipher_peer_checks.h"

#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/block_cipher_checks.h"
#include "support/random_bytes.h"

namespace quillan::testing {

namespace {

// Crypto++ keys each direction as its own object, so the adapter owns one of each and uses the
// encryption object to drive both modes.
class CryptoppCipher final : public PeerCipher {
 public:
  CryptoppCipher(std::unique_ptr<CryptoPP::BlockCipher> encryption,
                 std::unique_ptr<CryptoPP::BlockCipher> decryption)
      : encryption_(std::move(encryption)), decryption_(std::move(decryption)) {}

  std::size_t BlockBytes() const override { return encryption_->BlockSize(); }
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    encryption_->ProcessBlock(in, out);
  }
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    decryption_->ProcessBlock(in, out);
  }
  Bytes EncryptCfb8(const Bytes& iv, const Bytes& data) override {
    Bytes out(data.size());
    // A feedback size of 1 byte makes this the 8-bit CFB, with the encryption object borrowed by
    // reference for the length of this call.
    CryptoPP::CFB_Mode_ExternalCipher::Encryption cfb(*encryption_, iv.data(), 1);
    cfb.ProcessData(out.data(), data.data(), data.size());
    return out;
  }
  Bytes EncryptCbc(const Bytes& iv, const Bytes& data) override {
    Bytes out(data.size());
    CryptoPP::CBC_Mode_ExternalCipher::Encryption cbc(*encryption_, iv.data());
    cbc.ProcessData(out.data(), data.data(), data.size());
    return out;
  }

 private:
  std::unique_ptr<CryptoPP::BlockCipher> encryption_;
  std::unique_ptr<CryptoPP::BlockCipher> decryption_;
};

// The block object is keyed once, in the constructor; the name and key are kept so each mode call
// can build its own Botan mode object.
class BotanCipher final : public PeerCipher {
 public:
  BotanCipher(const std::string& name, const Bytes& key)
      : name_(name), key_(key), block_(Botan::BlockCipher::create_or_throw(name)) {
    block_->set_key(key_.data(), key_.size());
  }

  std::size_t BlockBytes() const override { return block_->block_size(); }
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    block_->encrypt(in, out);
  }
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    block_->decrypt(in, out);
  }
  Bytes EncryptCfb8(const Bytes& iv, const Bytes& data) override {
    return RunMode(name_ + "/CFB(8)", iv, data);
  }
  Bytes EncryptCbc(const Bytes& iv, const Bytes& data) override {
    return RunMode(name_ + "/CBC/NoPadding", iv, data);
  }

 private:
  // create_or_throw throws on a name Botan does not know. finish encrypts the whole buffer at
  // once, so with NoPadding the caller must pass whole blocks only.
  Bytes RunMode(const std::string& mode_name, const Bytes& iv, const Bytes& data) {
    auto mode = Botan::Cipher_Mode::create_or_throw(mode_name, Botan::ENCRYPTION);
    mode->set_key(key_.data(), key_.size());
    mode->start(iv.data(), iv.size());
    Botan::secure_vector<std::uint8_t> buffer(data.begin(), data.end());
    mode->finish(buffer);
    return Bytes(buffer.begin(), buffer.end());
  }

  std::string name_;
  Bytes key_;
  std::unique_ptr<Botan::BlockCipher> block_;
};

}  // namespace

std::unique_ptr<PeerCipher> CryptoppPeer(std::unique_ptr<CryptoPP::BlockCipher> encryption,
                                         std::unique_ptr<CryptoPP::BlockCipher> decryption) {
  return std::make_unique<CryptoppCipher>(std::move(encryption), std::move(decryption));
}

std::unique_ptr<PeerCipher> BotanPeer(const std::string& name, const Bytes& key) {
  return std::make_unique<BotanCipher>(name, key);
}

void ExpectSameBlocksAsPeer(BlockCipher& cipher, PeerCipher& peer, std::mt19937& rng,
                            int blocks) {
  const std::size_t b = cipher.BlockSize() / 8;
  // The block sizes must agree before any buffer of size b is handed to the peer.
  ASSERT_EQ(peer.BlockBytes(), b);
  for (int i = 0; i < blocks; ++i) {
    const Bytes block = RandomBytes(rng, b);
    Bytes ours(b), theirs(b);
    cipher.EncryptECB(block.data(), ours.data());
    peer.EncryptBlock(block.data(), theirs.data());
    ASSERT_EQ(BytesToHex(ours), BytesToHex(theirs)) << "encrypting " << BytesToHex(block);
    // Decryption is applied to the random block itself, not to its ciphertext, so the inverse
    // transform is compared on fresh inputs.
    cipher.DecryptECB(block.data(), ours.data());
    peer.DecryptBlock(block.data(), theirs.data());
    ASSERT_EQ(BytesToHex(ours), BytesToHex(theirs)) << "decrypting " << BytesToHex(block);
  }
}

void ExpectEveryKeySizeMatchesPeer(BlockCipher& cipher, const PeerFactory& peer,
                                   std::uint32_t seed, const KeySweep& sweep) {
  std::mt19937 rng(seed);
  // An explicit sizes list wins; otherwise the accepted 4-bit steps are filtered to the range
  // first_bits to last_bits, with last_bits 0 meaning MaxKeySize.
  std::vector<std::uint32_t> sizes = sweep.sizes;
  if (sizes.empty()) {
    const std::uint32_t last = sweep.last_bits == 0 ? cipher.MaxKeySize() : sweep.last_bits;
    for (std::uint32_t bits : AcceptedKeySizes(cipher)) {
      if (bits >= sweep.first_bits && bits <= last) sizes.push_back(bits);
    }
  }
  ASSERT_FALSE(sizes.empty()) << "the sweep holds no key size the class takes";
  for (std::uint32_t bits : sizes) {
    for (int k = 0; k < sweep.keys_per_size; ++k) {
      // With key_bytes 0, a 12-bit size draws 2 bytes: the class reads its 12 bits of them, while
      // the peer gets the 1 whole byte.
      const Bytes key = RandomBytes(rng, sweep.key_bytes == 0 ? (bits + 7) / 8 : sweep.key_bytes);
      SCOPED_TRACE("key bits " + std::to_string(bits) + ", key " + BytesToHex(key));
      const Bytes whole(key.begin(), key.begin() + bits / 8);
      cipher.Init(key.data(), bits);
      ExpectSameBlocksAsPeer(cipher, *peer(whole, bits), rng, sweep.blocks);
      // A fatal mismatch ends the sweep at the first failing key instead of piling up more
      // failures.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  cipher.Wipe();
}

void ExpectModesMatchPeer(BlockCipher& cipher, const PeerFactory& peer, std::uint32_t key_bits,
                          std::uint32_t seed, int trials, std::size_t max_key_bytes) {
  std::mt19937 rng(seed);
  // A max_key_bytes of 0 means keys of up to MaxKeySize / 8 bytes.
  if (max_key_bytes == 0) max_key_bytes = cipher.MaxKeySize() / 8;
  const std::size_t b = cipher.BlockSize() / 8;
  for (int trial = 0; trial < trials; ++trial) {
    Bytes key;
    const std::uint32_t bits = DrawKey(rng, key_bits, max_key_bytes, key);
    const std::size_t length = rng() % 100;
    const Bytes plain = RandomBytes(rng, length);
    SCOPED_TRACE("key " + BytesToHex(key) + " length " + std::to_string(length));
    const auto peer_cipher = peer(key, bits);
    Bytes iv(b, 0);
    // The peer's encryption of an all-zero block gives E_K(0), the IV that the frame starts from
    // when no IV is given.
    peer_cipher->EncryptBlock(iv.data(), iv.data());

    cipher.Init(key.data(), bits);
    Bytes ours(length);
    cipher.EncryptCFB8bit(plain.data(), ours.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(peer_cipher->EncryptCfb8(iv, plain)));
    // Re-keying before each pass starts the chaining over again, so decryption begins from the
    // same IV as encryption.
    cipher.Init(key.data(), bits);
    cipher.DecryptCFB8bit(ours.data(), ours.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(plain));

    cipher.Init(key.data(), bits);
    cipher.EncryptCBC(plain.data(), ours.data(), length);
    // The peer's CBC takes whole blocks only, so just that prefix is compared; for example, with b
    // = 8 and length 61, that is 56 bytes. The partial tail is checked only through the round
    // trip.
    const std::size_t whole = length / b * b;
    const Bytes theirs = peer_cipher->EncryptCbc(iv, Bytes(plain.begin(), plain.begin() + whole));
    EXPECT_EQ(BytesToHex(ours.data(), whole), BytesToHex(theirs));
    cipher.Init(key.data(), bits);
    cipher.DecryptCBC(ours.data(), ours.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(plain));
  }
  cipher.Wipe();
}

void ExpectLongBlockRunsMatchPeer(BlockCipher& cipher, const PeerFactory& peer,
                                  std::uint32_t key_bits, std::uint32_t seed, std::size_t blocks) {
  std::mt19937 rng(seed);
  const std::size_t b = cipher.BlockSize() / 8;
  // The key is key_bits / 8 random bytes, and the same bytes key both the class and the reference.
  const Bytes key = RandomBytes(rng, key_bits / 8);
  cipher.Init(key.data(), key_bits, nullptr);
  const auto reference = peer(key, key_bits);
  const Bytes data = RandomBytes(rng, b * blocks);
  for (const bool encrypt : {true, false}) {
    Bytes ours(data.size()), peers(data.size());
    if (encrypt) {
      cipher.EncryptECBBlocks(data.data(), ours.data(), blocks);
    } else {
      cipher.DecryptECBBlocks(data.data(), ours.data(), blocks);
    }
    // The peer runs one block at a time over the same data, so the class's multi-block calls must
    // equal separate single-block calls.
    for (std::size_t i = 0; i < data.size(); i += b) {
      if (encrypt) {
        reference->EncryptBlock(data.data() + i, peers.data() + i);
      } else {
        reference->DecryptBlock(data.data() + i, peers.data() + i);
      }
    }
    EXPECT_EQ(ours, peers) << (encrypt ? "encryption" : "decryption") << ", key bits "
                           << key_bits;
  }
  cipher.Wipe();
}

void ExpectChosenKeyMatchesPeer(BlockCipher& cipher, const PeerFactory& peer, const Bytes& key,
                                std::uint32_t key_bits, const Bytes& block) {
  SCOPED_TRACE("key " + BytesToHex(key) + ", key bits " + std::to_string(key_bits) + ", block " +
               BytesToHex(block));
  // The peer is given only the whole bytes of key, while the class is given the whole buffer at
  // key_bits.
  const auto reference = peer(Bytes(key.begin(), key.begin() + key_bits / 8), key_bits);
  cipher.Init(key.data(), key_bits);
  Bytes ours(block.size()), theirs(block.size());
  cipher.EncryptECB(block.data(), ours.data());
  reference->EncryptBlock(block.data(), theirs.data());
  EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
  Bytes back(block.size());
  cipher.DecryptECB(ours.data(), back.data());
  EXPECT_EQ(BytesToHex(back), BytesToHex(block));
  // The block itself is also decrypted, as a direct comparison of the inverse transform.
  cipher.DecryptECB(block.data(), ours.data());
  reference->DecryptBlock(block.data(), theirs.data());
  EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
  cipher.Wipe();
}

}  // namespace quillan::testing
