// SizedBlockCipher: the block machinery for 8- and 16-byte blocks - the IV, the chaining value
// and the five chaining modes, built on the algorithm's one-block transform, and on its
// many-block one wherever blocks do not depend on each other (CBC and block-CFB decryption,
// 8-bit CFB decryption in windows, CTR).
// BlockCipher64 and BlockCipher128 are the bases that algorithm classes derive from; a class
// adds its identity, its key schedule (ExpandKey) and its transform (EncryptBlock and
// DecryptBlock).
#ifndef QUILLAN_CRYPTOLIB_FRAME_SIZED_BLOCK_CIPHER_H_
#define QUILLAN_CRYPTOLIB_FRAME_SIZED_BLOCK_CIPHER_H_

#include <cstddef>
#include <cstdint>

#include "cryptolib/frame/block_cipher.h"

namespace quillan {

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

 protected:
  // The CV itself, for an algorithm that runs a serial mode on its own faster path.
  std::uint8_t* mutable_chain_value() { return cv_; }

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

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_SIZED_BLOCK_CIPHER_H_
