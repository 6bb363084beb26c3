/*
 * Supplies the mode-independent parts of BlockCipher: Encrypt and Decrypt route to the chaining
 * method for cipher_mode_, the block loops run the one-block transform over consecutive blocks,
 * and the text calls wrap 8-bit CFB in Base64. The text calls go to the CFB methods directly, so
 * SetCipherMode has no effect on them.
 */
#include "cryptolib/frame/block_cipher.h"

#include "cryptolib/frame/base64.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

void BlockCipher::CheckInitialized() const {
  if (!initialized_) throw BlockCipherError(kCipherNotInitialized);
}

void BlockCipher::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  switch (cipher_mode_) {
    case ChainMode::kCBC: EncryptCBC(in, out, size); break;
    case ChainMode::kCFB8bit: EncryptCFB8bit(in, out, size); break;
    case ChainMode::kCFBblock: EncryptCFBblock(in, out, size); break;
    case ChainMode::kOFB: EncryptOFB(in, out, size); break;
    case ChainMode::kCTR: EncryptCTR(in, out, size); break;
  }
}

void BlockCipher::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  switch (cipher_mode_) {
    case ChainMode::kCBC: DecryptCBC(in, out, size); break;
    case ChainMode::kCFB8bit: DecryptCFB8bit(in, out, size); break;
    case ChainMode::kCFBblock: DecryptCFBblock(in, out, size); break;
    case ChainMode::kOFB: DecryptOFB(in, out, size); break;
    case ChainMode::kCTR: DecryptCTR(in, out, size); break;
  }
}

void BlockCipher::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  // BlockSize is in bits: 128 gives 16 bytes, so block i starts at offset 16 * i.
  const std::size_t block_bytes = BlockSize() / 8;
  for (std::size_t i = 0; i < count; ++i) {
    EncryptBlock(in + i * block_bytes, out + i * block_bytes);
  }
}

void BlockCipher::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  const std::size_t block_bytes = BlockSize() / 8;
  for (std::size_t i = 0; i < count; ++i) {
    DecryptBlock(in + i * block_bytes, out + i * block_bytes);
  }
}

std::string BlockCipher::EncryptText(std::string_view text) {
  // 8-bit CFB keeps the length, so 5 bytes of text give 5 bytes of ciphertext and 8 Base64
  // characters.
  std::string out(text.size(), '\0');
  EncryptCFB8bit(reinterpret_cast<const std::uint8_t*>(text.data()),
                 reinterpret_cast<std::uint8_t*>(out.data()), text.size());
  std::string encoded = Base64Encode(out);
  // The raw ciphertext copy is wiped before the encoded text is returned.
  SecureFill(out.data(), 0, out.size());
  return encoded;
}

std::string BlockCipher::DecryptText(std::string_view text) {
  // The decoder never fails, so malformed input still decrypts to some bytes, in place.
  std::string buffer = Base64Decode(text);
  auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
  DecryptCFB8bit(bytes, bytes, buffer.size());
  return buffer;
}

}  // namespace quillan
