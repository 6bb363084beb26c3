// Checks shared by the 64-bit block cipher tests: agreement with a peer implementation
// (Crypto++) on random keys of every accepted size, the frame's 8-bit CFB and CBC modes
// against the peer's, and the refusal of keys that carry no key byte.
#ifndef QUILLAN_TESTS_ALGORITHMS_CIPHER64_CHECKS_H_
#define QUILLAN_TESTS_ALGORITHMS_CIPHER64_CHECKS_H_

#include <cryptopp/cryptlib.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "cryptolib/block_cipher.h"
#include "cryptolib/errors.h"
#include "support/vector_file.h"

namespace quillan::testing {

// Makes the peer's block cipher in one direction from the key bytes our class uses (key_bits
// div 8 bytes), mapped to the peer's own key rules (padding, for instance).
using PeerFactory = std::function<std::unique_ptr<CryptoPP::BlockCipher>(
    const Bytes& key, std::uint32_t key_bits, bool encrypt)>;

inline Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// Every key size the class accepts from 8 bits up, in steps of 4 bits (the sizes that are not
// whole bytes use size div 8 bytes): one random key each, a few random blocks through
// EncryptECB and DecryptECB against the peer.
inline void ExpectEcbMatchesPeer(BlockCipher& cipher, const PeerFactory& peer,
                                 unsigned seed = 1) {
  std::mt19937 rng(seed);
  for (std::uint32_t bits = 8; bits <= cipher.MaxKeySize(); bits += 4) {
    const Bytes key = RandomBytes(rng, bits / 8);
    SCOPED_TRACE("key bits " + std::to_string(bits) + " key " + BytesToHex(key));
    cipher.Init(key.data(), bits);
    const auto peer_encrypt = peer(key, bits, true);
    const auto peer_decrypt = peer(key, bits, false);
    for (int i = 0; i < 3; ++i) {
      const Bytes plain = RandomBytes(rng, 8);
      Bytes ours(8);
      Bytes theirs(8);
      cipher.EncryptECB(plain.data(), ours.data());
      peer_encrypt->ProcessBlock(plain.data(), theirs.data());
      ASSERT_EQ(BytesToHex(ours), BytesToHex(theirs));
      cipher.DecryptECB(plain.data(), ours.data());
      peer_decrypt->ProcessBlock(plain.data(), theirs.data());
      ASSERT_EQ(BytesToHex(ours), BytesToHex(theirs));
    }
  }
  cipher.Wipe();
}

// The class through the frame's text modes: with no IV given the frame starts from
// IV = E_K(0), so 8-bit CFB must equal the peer's CFB with a one-byte feedback and that IV,
// and whole CBC blocks the peer's CBC; both decrypt (in place) to the plaintext at random
// lengths, partial final blocks included.
inline void ExpectModesMatchPeer(BlockCipher& cipher, const PeerFactory& peer,
                                 std::uint32_t key_bits, unsigned seed = 2) {
  std::mt19937 rng(seed);
  for (int trial = 0; trial < 12; ++trial) {
    const Bytes key = RandomBytes(rng, key_bits / 8);
    const std::size_t length = rng() % 100;
    const Bytes plain = RandomBytes(rng, length);
    SCOPED_TRACE("key " + BytesToHex(key) + " length " + std::to_string(length));
    const auto peer_cipher = peer(key, key_bits, true);
    Bytes iv(8, 0);
    peer_cipher->ProcessBlock(iv.data());

    cipher.Init(key.data(), key_bits);
    Bytes ours(length);
    cipher.EncryptCFB8bit(plain.data(), ours.data(), length);
    Bytes theirs(length);
    CryptoPP::CFB_Mode_ExternalCipher::Encryption cfb(*peer_cipher, iv.data(), 1);
    cfb.ProcessData(theirs.data(), plain.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
    cipher.Init(key.data(), key_bits);
    cipher.DecryptCFB8bit(ours.data(), ours.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(plain));

    cipher.Init(key.data(), key_bits);
    cipher.EncryptCBC(plain.data(), ours.data(), length);
    const std::size_t whole = length / 8 * 8;
    CryptoPP::CBC_Mode_ExternalCipher::Encryption cbc(*peer_cipher, iv.data());
    cbc.ProcessData(theirs.data(), plain.data(), whole);
    EXPECT_EQ(BytesToHex(ours.data(), whole), BytesToHex(theirs.data(), whole));
    cipher.Init(key.data(), key_bits);
    cipher.DecryptCBC(ours.data(), ours.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(plain));
  }
  cipher.Wipe();
}

// A 4-bit key is a multiple of 4 bits but holds no key byte: refused like any other bad size,
// leaving the object without a key.
inline void ExpectKeyWithoutBytesRefused(BlockCipher& cipher) {
  const std::uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::uint8_t block[8] = {};
  cipher.Init(key, 64);
  try {
    cipher.Init(key, 4);
    ADD_FAILURE() << "a 4-bit key was accepted";
  } catch (const CipherError& e) {
    EXPECT_STREQ(e.what(), kInvalidKeySize);
  }
  EXPECT_FALSE(cipher.Initialized());
  EXPECT_THROW(cipher.EncryptECB(block, block), BlockCipherError);
  EXPECT_THROW(cipher.Init(key, cipher.MaxKeySize() + 4), CipherError);
}

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_ALGORITHMS_CIPHER64_CHECKS_H_
