// RC5-32/12: RC5 on 32-bit words with 12 rounds and a key of 1 to 256 bytes.
#ifndef QUILLAN_ALGORITHMS_RC5_H_
#define QUILLAN_ALGORITHMS_RC5_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/rc5_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Rc5 final : public BlockCipher64 {
 public:
  static constexpr int kRounds = 12;
  static constexpr int kSubkeys = 2 * kRounds + 2;

  Rc5() = default;
  ~Rc5() override { Wipe(); }

  std::int32_t Id() const override { return 3; }
  std::string_view Algorithm() const override { return "RC5"; }
  std::uint32_t MaxKeySize() const override { return 2048; }
  bool KnownAnswerTest() const override;

  void Wipe() override;

  // CBC and 8-bit CFB encryption with the chaining value in registers and the transform
  // inlined: each block waits on the one before, so the per-block overhead of the frame's
  // generic loop (a call, the chaining value through memory) is what stands between us and the
  // transform's own speed. A final partial block is the frame's.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // The key is used at its length (size_bits / 8 bytes), never padded.
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of rc5_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend void rc5_paths::RunBlocks(const Rc5& cipher, rc5_paths::Path path, bool encrypt,
                                   const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  std::uint32_t s_[kSubkeys] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC5_H_
