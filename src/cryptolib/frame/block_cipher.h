// BlockCipher: the interface of every block cipher - the chaining mode, the text operations
// (always 8-bit CFB) and the one-block transform (ECB) that the modes are built on. The modes
// themselves, with the IV and the chaining value, are in sized_block_cipher.h.
#ifndef QUILLAN_CRYPTOLIB_FRAME_BLOCK_CIPHER_H_
#define QUILLAN_CRYPTOLIB_FRAME_BLOCK_CIPHER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cryptolib/frame/cipher.h"

namespace quillan {

enum class ChainMode : std::uint8_t {
  kCBC = 0,
  kCFB8bit = 1,
  kCFBblock = 2,
  kOFB = 3,
  kCTR = 4,
};

class BlockCipher : public Cipher {
 public:
  // Block size in bits: 64 or 128.
  virtual std::uint32_t BlockSize() const = 0;
  ChainMode CipherMode() const { return cipher_mode_; }
  void SetCipherMode(ChainMode mode) { cipher_mode_ = mode; }

  // Dispatch on CipherMode; a mode outside the enumeration does nothing.
  void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  // Always 8-bit CFB, whatever CipherMode says.
  std::string EncryptText(std::string_view text) override;
  std::string DecryptText(std::string_view text) override;

  // IV := block (BlockSize / 8 bytes), then Reset. Raises "Cipher not initialized".
  virtual void SetInitVector(const std::uint8_t* block) = 0;
  // Copies out the current chaining value. Raises "Cipher not initialized".
  virtual void GetChainValue(std::uint8_t* block) const = 0;

  // One block; in and out may be the same buffer. Raise BlockCipherError
  // "Cipher not initialized" when the object has no key.
  void EncryptECB(const std::uint8_t* in, std::uint8_t* out) {
    CheckInitialized();
    EncryptBlock(in, out);
  }
  void DecryptECB(const std::uint8_t* in, std::uint8_t* out) {
    CheckInitialized();
    DecryptBlock(in, out);
  }
  // count blocks back to back, each as the one-block calls would; in and out may be the same
  // buffer but must not overlap otherwise.
  void EncryptECBBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    CheckInitialized();
    EncryptBlocks(in, out, count);
  }
  void DecryptECBBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    CheckInitialized();
    DecryptBlocks(in, out, count);
  }

  // The modes. CV persists between calls; a final partial block is finished in an
  // output-feedback manner (no padding, no change of length).
  virtual void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void DecryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void DecryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void EncryptCFBblock(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void DecryptCFBblock(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void EncryptOFB(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void DecryptOFB(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void EncryptCTR(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;
  virtual void DecryptCTR(const std::uint8_t* in, std::uint8_t* out, std::size_t size) = 0;

 protected:
  // Builds the key schedule from the first size_bits / 8 bytes of key. Called by Init after
  // the size check.
  virtual void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) = 0;
  // The algorithm's one-block transform, called only on an initialised object.
  virtual void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
  virtual void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
  // count independent blocks (BlockSize / 8 bytes each, back to back), each transformed as
  // EncryptBlock/DecryptBlock would; out may be in itself but must not overlap it otherwise.
  // The modes whose blocks do not depend on each other (ECB, CBC decryption, the windows of
  // 8-bit CFB decryption) hand over many blocks at once so that an algorithm can keep several
  // in flight; the default runs the one-block transform, an algorithm with a wider path
  // overrides these. Called only on an initialised object.
  virtual void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count);
  virtual void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  void CheckInitialized() const;

 private:
  ChainMode cipher_mode_ = ChainMode::kCBC;
};

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_BLOCK_CIPHER_H_
