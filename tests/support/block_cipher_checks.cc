/*
 * These are the shared block cipher checks that need no second library. AcceptedKeySizes lists the
 * 4-bit steps a class takes, and DrawKey draws either a fixed-size key or a random whole-byte key.
 * CheckModeRoundTrips feeds every chaining mode through two identically keyed objects, and
 * ExpectKeySizeLimits and ExpectShortKeysZeroPadded probe how Init treats refused and short sizes.
 * Each random check seeds its own generator, so a failure repeats run to run.
 */
#include "support/block_cipher_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cryptolib/frame/errors.h"

namespace quillan::testing {

std::vector<std::uint32_t> AcceptedKeySizes(const Cipher& cipher) {
  std::vector<std::uint32_t> sizes;
  // For example, a MaxKeySize of 448 gives the 112 sizes 4, 8, ..., 448; a MaxKeySize below 4
  // gives an empty list.
  for (std::uint32_t bits = 4; bits <= cipher.MaxKeySize(); bits += 4) sizes.push_back(bits);
  return sizes;
}

std::uint32_t DrawKey(std::mt19937& rng, std::uint32_t key_bits, std::size_t max_key_bytes,
                      Bytes& key) {
  if (key_bits == 0) {
    // The size is drawn from 1 to max_key_bytes bytes, and the size in bits returned is always a
    // multiple of 8.
    key = RandomBytes(rng, 1 + rng() % max_key_bytes);
    return static_cast<std::uint32_t>(key.size() * 8);
  }
  // A size that is not a multiple of 8 is rounded up to whole bytes; for example, 12 bits draws 2
  // bytes, and the class reads only the bits it uses.
  key = RandomBytes(rng, (key_bits + 7) / 8);
  return key_bits;
}

void CheckModeRoundTrips(const BlockCipherFactory& make, std::uint32_t key_bits,
                         std::uint32_t seed, int messages, std::size_t max_length) {
  std::mt19937 rng(seed);
  auto encryptor = make();
  auto decryptor = make();
  // b is the block size in bytes, taken from the block size in bits.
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
      // Both objects are keyed the same way before every message, so they start each message from
      // the same state.
      encryptor->Init(key.data(), bits);
      decryptor->Init(key.data(), bits);
      Bytes cipher(length), back(length);
      encryptor->Encrypt(plain.data(), cipher.data(), length);
      decryptor->Decrypt(cipher.data(), back.data(), length);
      ASSERT_EQ(BytesToHex(back), BytesToHex(plain));
      // An empty message encrypts to an empty one, and a few bytes could match by chance, so
      // inequality is only required from one whole block up.
      if (length >= b) {
        EXPECT_NE(BytesToHex(cipher), BytesToHex(plain));
      }
      // Both objects end on the same chaining value, so a second message continues in step.
      std::uint8_t cv_encrypt[16], cv_decrypt[16];
      encryptor->GetChainValue(cv_encrypt);
      decryptor->GetChainValue(cv_decrypt);
      EXPECT_EQ(BytesToHex(cv_encrypt, b), BytesToHex(cv_decrypt, b));
      // Reset returns the decryptor to the start of the message under the same key, and this time
      // it decrypts in place, with input and output in the same buffer.
      decryptor->Reset();
      decryptor->Decrypt(cipher.data(), cipher.data(), length);
      EXPECT_EQ(BytesToHex(cipher), BytesToHex(plain));
    }
  }
}

void ExpectKeySizeLimits(BlockCipher& cipher, std::uint32_t smallest_bits) {
  const std::uint32_t largest_bits = cipher.MaxKeySize();
  // The key is one byte longer than MaxKeySize needs, so the refused Init at largest_bits + 4
  // still reads inside the buffer.
  Bytes key(largest_bits / 8 + 1);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i + 1);
  key[0] = 0xa5;
  std::uint8_t block[16] = {};
  for (std::uint32_t bits = 0; bits < smallest_bits; bits += 4) {
    SCOPED_TRACE("key bits " + std::to_string(bits));
    // The object is re-keyed at the largest size before each refusal, so each pass checks that a
    // refused Init drops a key that was actually held.
    cipher.Init(key.data(), largest_bits);
    try {
      cipher.Init(key.data(), bits);
      ADD_FAILURE() << "the key was accepted";
    } catch (const CipherError& e) {
      EXPECT_STREQ(e.what(), kInvalidKeySize);
    }
    EXPECT_FALSE(cipher.Initialized());
    // Once the key is refused, the object is uninitialized, and block encryption throws
    // BlockCipherError instead of using the old schedule.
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
  // Sizes run from 8 to MaxKeySize - 4 bits in 4-bit steps; the random key always has the full
  // length, so any bytes beyond the size must be ignored.
  for (std::uint32_t bits = 8; bits < max_bits; bits += 4) {
    SCOPED_TRACE("key bits " + std::to_string(bits));
    Bytes key = RandomBytes(rng, max_bits / 8);
    Bytes padded(max_bits / 8, 0);
    // Only the whole bytes are copied; for example, a 20-bit key copies 2 bytes, and the reference
    // keyed at MaxKeySize sees the rest as zeros.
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
