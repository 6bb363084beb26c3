// BlockCipher and its two sized bases BlockCipher64 and BlockCipher128: the IV, the
// chaining value and the five chaining modes. An algorithm class adds its identity, its key
// schedule (ExpandKey) and its one-block transform (EncryptBlock/DecryptBlock).
#ifndef QUILLAN_CRYPTOLIB_BLOCK_CIPHER_H_
#define QUILLAN_CRYPTOLIB_BLOCK_CIPHER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cryptolib/cipher.h"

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

  void CheckInitialized() const;

 private:
  ChainMode cipher_mode_ = ChainMode::kCBC;
};

// The block machinery for kBlockBytes-byte blocks: IV, CV and the modes.
template <std::size_t kBlockBytes>
class SizedBlockCipher : public BlockCipher {
 public:
  static constexpr std::size_t kBlockSize = kBlockBytes;

  SizedBlockCipher();
  ~SizedBlockCipher() override;

  std::uint32_t BlockSize() const final { return kBlockBytes * 8; }

  void Init(const std::uint8_t* key, std::uint32_t size_bits,
            const std::uint8_t* iv = nullptr) override;
  // Fills IV and CV with 0xFF and clears the flag. Algorithm classes wipe their schedule
  // first and then call this.
  void Wipe() override;
  // CV := IV. Raises "Cipher not initialized".
  void Reset() override;
  void SetInitVector(const std::uint8_t* block) override;
  void GetChainValue(std::uint8_t* block) const override;

  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void DecryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void DecryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFBblock(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void DecryptCFBblock(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptOFB(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void DecryptOFB(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCTR(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void DecryptCTR(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

  // Adds 1 to CV read as a big-endian integer; all-0xFF wraps to all-zero.
  void IncrementCounter();

 private:
  // The shared finish of a final partial block: CV := E(CV); out := in XOR CV.
  void FinishPartialBlock(const std::uint8_t* in, std::uint8_t* out, std::size_t r);

  std::uint8_t iv_[kBlockBytes];
  std::uint8_t cv_[kBlockBytes];
};

using BlockCipher64 = SizedBlockCipher<8>;
using BlockCipher128 = SizedBlockCipher<16>;

extern template class SizedBlockCipher<8>;
extern template class SizedBlockCipher<16>;

// Known-answer helper for an algorithm's self-test: keys cipher with key (no IV) and checks
// that plain encrypts to expected and expected decrypts to plain.
bool CheckBlockVector(BlockCipher& cipher, const std::uint8_t* key, std::uint32_t key_bits,
                      const std::uint8_t* plain, const std::uint8_t* expected);

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_BLOCK_CIPHER_H_
