#include "support/block_cipher_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace quillan::testing {

Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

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
      const Bytes key = RandomBytes(rng, (key_bits + 7) / 8);
      // Lengths straddle block boundaries: every residue modulo the block occurs.
      const std::size_t length = m < static_cast<int>(b) + 1
                                     ? static_cast<std::size_t>(m) + b - 1
                                     : rng() % (max_length + 1);
      const Bytes plain = RandomBytes(rng, length);
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", key bits " +
                   std::to_string(key_bits) + ", length " + std::to_string(length));
      encryptor->Init(key.data(), key_bits);
      decryptor->Init(key.data(), key_bits);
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
    }
  }
}

}  // namespace quillan::testing
