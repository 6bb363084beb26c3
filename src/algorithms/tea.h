// Tea: this system's TEA variant, a 64-bit Feistel cipher with TEA's structure, delta and 32
// cycles but its own round expression (so not the ciphertexts of published TEA). 128-bit key.
#ifndef QUILLAN_ALGORITHMS_TEA_H_
#define QUILLAN_ALGORITHMS_TEA_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/tea_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Tea final : public BlockCipher64 {
 public:
  Tea() = default;
  ~Tea() override { Wipe(); }

  std::int32_t Id() const override { return 25; }
  std::string_view Algorithm() const override { return "Tea"; }
  std::uint32_t MaxKeySize() const override { return 128; }
  bool KnownAnswerTest() const override;

  void Wipe() override;

  // CBC and 8-bit CFB encryption with the chaining value in registers and the transform
  // inlined: each block waits on the one before, so the per-block overhead of the frame's
  // generic loop (a call, the chaining value through memory) is what stands between us and the
  // transform's own speed. A final partial block is the frame's.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Zero-pads a key shorter than 16 bytes.
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of tea_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend void tea_paths::RunBlocks(const Tea& cipher, tea_paths::Path path, bool encrypt,
                                   const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  std::uint32_t k_[4] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_TEA_H_
