// Checks shared by the tests of the ICE, MISTY1, RC5, TEA and GOST ciphers: the key-size
// rules that the classes add to the frame's, and whole messages through the chaining modes,
// alone and against a peer's modes.
#ifndef QUILLAN_TESTS_ALGORITHMS_BLOCK64_CHECKS_H_
#define QUILLAN_TESTS_ALGORITHMS_BLOCK64_CHECKS_H_

#include <cryptopp/cryptlib.h>
#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string>

#include "cryptolib/block_cipher.h"
#include "cryptolib/errors.h"
#include "support/vector_file.h"

namespace quillan::testing::block64 {

using BlockCipherFactory = std::function<std::unique_ptr<BlockCipher>()>;

inline Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// A 4-bit key carries no key byte: refused like any other bad size, leaving no key behind.
inline void ExpectSubByteKeyRefused(const BlockCipherFactory& make) {
  auto cipher = make();
  const std::uint8_t key[1] = {0xa5};
  try {
    cipher->Init(key, 4);
    ADD_FAILURE() << "a 4-bit key was accepted";
  } catch (const CipherError& e) {
    EXPECT_STREQ(e.what(), kInvalidKeySize);
  }
  EXPECT_FALSE(cipher->Initialized());
  std::uint8_t block[8] = {};
  EXPECT_THROW(cipher->EncryptECB(block, block), BlockCipherError);
  // The object stays usable.
  cipher->Init(key, 8);
  EXPECT_TRUE(cipher->Initialized());
}

// A fixed-length schedule pads a short key with zero bytes at its end; size_bits that are
// not a multiple of 8 use only the whole bytes.
inline void ExpectShortKeysZeroPadded(const BlockCipherFactory& make) {
  std::mt19937 rng(7);
  auto cipher = make();
  auto reference = make();
  const std::uint32_t max_bits = cipher->MaxKeySize();
  for (std::uint32_t bits = 8; bits < max_bits; bits += 4) {
    SCOPED_TRACE("key bits " + std::to_string(bits));
    Bytes key = RandomBytes(rng, max_bits / 8);
    Bytes padded(max_bits / 8, 0);
    std::copy_n(key.begin(), bits / 8, padded.begin());
    const Bytes plain = RandomBytes(rng, 8);
    Bytes got(8), want(8);
    cipher->Init(key.data(), bits);
    cipher->EncryptECB(plain.data(), got.data());
    reference->Init(padded.data(), max_bits);
    reference->EncryptECB(plain.data(), want.data());
    EXPECT_EQ(BytesToHex(got), BytesToHex(want));
  }
}

// Messages of many lengths (partial final blocks included) through 8-bit CFB and CBC: a
// freshly keyed object decrypts what another encrypted, out of place and in place, and the
// ciphertext is not the plaintext.
inline void ExpectModeRoundTrips(const BlockCipherFactory& make) {
  std::mt19937 rng(11);
  auto encryptor = make();
  auto decryptor = make();
  const std::uint32_t max_bytes = encryptor->MaxKeySize() / 8;
  for (ChainMode mode : {ChainMode::kCFB8bit, ChainMode::kCBC}) {
    for (int trial = 0; trial < 40; ++trial) {
      const std::size_t length = trial < 20 ? trial : rng() % 300;
      const Bytes key = RandomBytes(rng, 1 + rng() % max_bytes);
      const Bytes plain = RandomBytes(rng, length);
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + " length " +
                   std::to_string(length) + " key " + BytesToHex(key));
      encryptor->SetCipherMode(mode);
      decryptor->SetCipherMode(mode);
      const auto bits = static_cast<std::uint32_t>(key.size() * 8);
      encryptor->Init(key.data(), bits);
      Bytes sealed(length);
      encryptor->Encrypt(plain.data(), sealed.data(), length);
      if (length >= 8) {
        EXPECT_NE(BytesToHex(sealed), BytesToHex(plain));
      }
      decryptor->Init(key.data(), bits);
      Bytes opened(length);
      decryptor->Decrypt(sealed.data(), opened.data(), length);
      EXPECT_EQ(BytesToHex(opened), BytesToHex(plain));
      decryptor->Reset();
      decryptor->Decrypt(sealed.data(), sealed.data(), length);
      EXPECT_EQ(BytesToHex(sealed), BytesToHex(plain));
    }
  }
}

// The frame's 8-bit CFB (the text format) and CBC over cipher must equal Crypto++'s modes
// over the same block transform, from the frame's IV E_K(0). make_peer returns the peer's
// encryption object for the key bytes cipher uses (mapped to the peer's key rules); keys are
// 1 to max_key_bytes long.
inline void ExpectModesMatchCryptopp(
    BlockCipher& cipher, std::size_t max_key_bytes,
    const std::function<std::unique_ptr<CryptoPP::BlockCipher>(const Bytes&)>& make_peer) {
  std::mt19937 rng(13);
  for (int trial = 0; trial < 16; ++trial) {
    const Bytes key = RandomBytes(rng, 1 + rng() % max_key_bytes);
    const std::size_t length = rng() % 100;
    const Bytes plain = RandomBytes(rng, length);
    SCOPED_TRACE("key " + BytesToHex(key) + " length " + std::to_string(length));
    const auto bits = static_cast<std::uint32_t>(key.size() * 8);
    const auto peer = make_peer(key);
    std::uint8_t iv[8] = {};
    peer->ProcessBlock(iv);

    Bytes ours(length), theirs(length);
    cipher.Init(key.data(), bits);
    cipher.EncryptCFB8bit(plain.data(), ours.data(), length);
    CryptoPP::CFB_Mode_ExternalCipher::Encryption cfb(*peer, iv, 1);
    cfb.ProcessData(theirs.data(), plain.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));

    const std::size_t whole = length / 8 * 8;
    cipher.Init(key.data(), bits);
    cipher.EncryptCBC(plain.data(), ours.data(), whole);
    CryptoPP::CBC_Mode_ExternalCipher::Encryption cbc(*peer, iv);
    cbc.ProcessData(theirs.data(), plain.data(), whole);
    EXPECT_EQ(BytesToHex(ours.data(), whole), BytesToHex(theirs.data(), whole));
  }
  cipher.Wipe();
}

}  // namespace quillan::testing::block64

#endif  // QUILLAN_TESTS_ALGORITHMS_BLOCK64_CHECKS_H_
