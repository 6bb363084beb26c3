#include "support/block_cipher_checks.h"

#include <cryptopp/modes.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cryptolib/frame/errors.h"

namespace quillan::testing {

std::vector<std::uint32_t> AcceptedKeySizes(const Cipher& cipher) {
  std::vector<std::uint32_t> sizes;
  for (std::uint32_t bits = 4; bits <= cipher.MaxKeySize(); bits += 4) sizes.push_back(bits);
  return sizes;
}

void ExpectSameBlocksAsPeer(BlockCipher& cipher, const CryptoPP::BlockTransformation& peer_encrypt,
                            const CryptoPP::BlockTransformation& peer_decrypt, std::mt19937& rng,
                            int blocks) {
  const std::size_t b = cipher.BlockSize() / 8;
  ASSERT_EQ(peer_encrypt.BlockSize(), b);
  for (int i = 0; i < blocks; ++i) {
    const Bytes block = RandomBytes(rng, b);
    Bytes ours(b), theirs(b);
    cipher.EncryptECB(block.data(), ours.data());
    peer_encrypt.ProcessBlock(block.data(), theirs.data());
    ASSERT_EQ(BytesToHex(ours), BytesToHex(theirs)) << "encrypting " << BytesToHex(block);
    cipher.DecryptECB(block.data(), ours.data());
    peer_decrypt.ProcessBlock(block.data(), theirs.data());
    ASSERT_EQ(BytesToHex(ours), BytesToHex(theirs)) << "decrypting " << BytesToHex(block);
  }
}

void ExpectEveryKeySizeMatchesPeer(BlockCipher& cipher, const PeerFactory& peer,
                                   std::uint32_t seed, const KeySweep& sweep) {
  std::mt19937 rng(seed);
  const std::uint32_t last = sweep.last_bits == 0 ? cipher.MaxKeySize() : sweep.last_bits;
  for (std::uint32_t bits : AcceptedKeySizes(cipher)) {
    if (bits < sweep.first_bits || bits > last) continue;
    for (int k = 0; k < sweep.keys_per_size; ++k) {
      const Bytes key = RandomBytes(rng, sweep.key_bytes == 0 ? (bits + 7) / 8 : sweep.key_bytes);
      SCOPED_TRACE("key bits " + std::to_string(bits) + ", key " + BytesToHex(key));
      const Bytes whole(key.begin(), key.begin() + bits / 8);
      cipher.Init(key.data(), bits);
      ExpectSameBlocksAsPeer(cipher, *peer(whole, bits, true), *peer(whole, bits, false), rng,
                             sweep.blocks);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  cipher.Wipe();
}

namespace {

// A random key of key_bits, or of 1 to max_key_bytes bytes when key_bits is 0; returns its
// size in bits.
std::uint32_t DrawKey(std::mt19937& rng, std::uint32_t key_bits, std::size_t max_key_bytes,
                      Bytes& key) {
  if (key_bits == 0) {
    key = RandomBytes(rng, 1 + rng() % max_key_bytes);
    return static_cast<std::uint32_t>(key.size() * 8);
  }
  key = RandomBytes(rng, (key_bits + 7) / 8);
  return key_bits;
}

}  // namespace

void ExpectModesMatchPeer(BlockCipher& cipher, const PeerFactory& peer, std::uint32_t key_bits,
                          std::uint32_t seed, int trials, std::size_t max_key_bytes) {
  std::mt19937 rng(seed);
  if (max_key_bytes == 0) max_key_bytes = cipher.MaxKeySize() / 8;
  const std::size_t b = cipher.BlockSize() / 8;
  for (int trial = 0; trial < trials; ++trial) {
    Bytes key;
    const std::uint32_t bits = DrawKey(rng, key_bits, max_key_bytes, key);
    const std::size_t length = rng() % 100;
    const Bytes plain = RandomBytes(rng, length);
    SCOPED_TRACE("key " + BytesToHex(key) + " length " + std::to_string(length));
    const auto peer_cipher = peer(key, bits, true);
    Bytes iv(b, 0);
    peer_cipher->ProcessBlock(iv.data());

    cipher.Init(key.data(), bits);
    Bytes ours(length);
    cipher.EncryptCFB8bit(plain.data(), ours.data(), length);
    Bytes theirs(length);
    CryptoPP::CFB_Mode_ExternalCipher::Encryption cfb(*peer_cipher, iv.data(), 1);
    cfb.ProcessData(theirs.data(), plain.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(theirs));
    cipher.Init(key.data(), bits);
    cipher.DecryptCFB8bit(ours.data(), ours.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(plain));

    cipher.Init(key.data(), bits);
    cipher.EncryptCBC(plain.data(), ours.data(), length);
    const std::size_t whole = length / b * b;
    CryptoPP::CBC_Mode_ExternalCipher::Encryption cbc(*peer_cipher, iv.data());
    cbc.ProcessData(theirs.data(), plain.data(), whole);
    EXPECT_EQ(BytesToHex(ours.data(), whole), BytesToHex(theirs.data(), whole));
    cipher.Init(key.data(), bits);
    cipher.DecryptCBC(ours.data(), ours.data(), length);
    EXPECT_EQ(BytesToHex(ours), BytesToHex(plain));
  }
  cipher.Wipe();
}

void CheckModeRoundTrips(const BlockCipherFactory& make, std::uint32_t key_bits,
                         std::uint32_t seed, int messages, std::size_t max_length) {
  std::mt19937 rng(seed);
  auto encryptor = make();
  auto decryptor = make();
  const std::size_t b = encryptor->BlockSize() / 8;
  for (ChainMode mode : {ChainMode::kCBC, ChainMode::kCFB8bit, ChainMode::kCFBblock,
                         ChainMode::kOFB, ChainMode::kCTR}) {
    encryptor->SetCipherMode(mode);
    decryptor->SetCipherMode(mode);
    for (int m = 0; m < messages; ++m) {
      Bytes key;
      const std::uint32_t bits = DrawKey(rng, key_bits, encryptor->MaxKeySize() / 8, key);
      // Lengths straddle block boundaries: every residue modulo the block occurs.
      const std::size_t length = m < static_cast<int>(b) + 1
                                     ? static_cast<std::size_t>(m) + b - 1
                                     : rng() % (max_length + 1);
      const Bytes plain = RandomBytes(rng, length);
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", key bits " +
                   std::to_string(bits) + ", length " + std::to_string(length));
      encryptor->Init(key.data(), bits);
      decryptor->Init(key.data(), bits);
      Bytes cipher(length), back(length);
      encryptor->Encrypt(plain.data(), cipher.data(), length);
      decryptor->Decrypt(cipher.data(), back.data(), length);
      ASSERT_EQ(BytesToHex(back), BytesToHex(plain));
      if (length >= b) {
        EXPECT_NE(BytesToHex(cipher), BytesToHex(plain));
      }
      // Both objects end on the same chaining value, so a second message continues in step.
      std::uint8_t cv_encrypt[16], cv_decrypt[16];
      encryptor->GetChainValue(cv_encrypt);
      decryptor->GetChainValue(cv_decrypt);
      EXPECT_EQ(BytesToHex(cv_encrypt, b), BytesToHex(cv_decrypt, b));
      decryptor->Reset();
      decryptor->Decrypt(cipher.data(), cipher.data(), length);
      EXPECT_EQ(BytesToHex(cipher), BytesToHex(plain));
    }
  }
}

void ExpectKeySizeLimits(BlockCipher& cipher, std::uint32_t smallest_bits) {
  const std::uint32_t largest_bits = cipher.MaxKeySize();
  Bytes key(largest_bits / 8 + 1);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i + 1);
  key[0] = 0xa5;
  std::uint8_t block[16] = {};
  for (std::uint32_t bits = 0; bits < smallest_bits; bits += 4) {
    SCOPED_TRACE("key bits " + std::to_string(bits));
    cipher.Init(key.data(), largest_bits);
    try {
      cipher.Init(key.data(), bits);
      ADD_FAILURE() << "the key was accepted";
    } catch (const CipherError& e) {
      EXPECT_STREQ(e.what(), kInvalidKeySize);
    }
    EXPECT_FALSE(cipher.Initialized());
    EXPECT_THROW(cipher.EncryptECB(block, block), BlockCipherError);
  }
  EXPECT_THROW(cipher.Init(key.data(), largest_bits + 4), CipherError);
  // The object stays usable.
  cipher.Init(key.data(), smallest_bits);
  EXPECT_TRUE(cipher.Initialized());
  cipher.Init(key.data(), largest_bits);
  EXPECT_TRUE(cipher.Initialized());
}

void ExpectShortKeysZeroPadded(const BlockCipherFactory& make) {
  std::mt19937 rng(7);
  auto cipher = make();
  auto reference = make();
  const std::uint32_t max_bits = cipher->MaxKeySize();
  const std::size_t b = cipher->BlockSize() / 8;
  for (std::uint32_t bits = 8; bits < max_bits; bits += 4) {
    SCOPED_TRACE("key bits " + std::to_string(bits));
    Bytes key = RandomBytes(rng, max_bits / 8);
    Bytes padded(max_bits / 8, 0);
    std::copy_n(key.begin(), bits / 8, padded.begin());
    const Bytes plain = RandomBytes(rng, b);
    Bytes got(b), want(b);
    cipher->Init(key.data(), bits);
    cipher->EncryptECB(plain.data(), got.data());
    reference->Init(padded.data(), max_bits);
    reference->EncryptECB(plain.data(), want.data());
    EXPECT_EQ(BytesToHex(got), BytesToHex(want));
  }
}

}  // namespace quillan::testing
