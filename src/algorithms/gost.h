// Gost: GOST 28147-89 in simple substitution mode (32 rounds, 256-bit key), with the S-box
// set of the GOST R 34.11-94 test parameters and little-endian words.
#ifndef QUILLAN_ALGORITHMS_GOST_H_
#define QUILLAN_ALGORITHMS_GOST_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/gost_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Gost final : public BlockCipher64 {
 public:
  Gost() = default;
  ~Gost() override { Wipe(); }

  std::int32_t Id() const override { return 8; }
  std::string_view Algorithm() const override { return "Gost"; }
  std::uint32_t MaxKeySize() const override { return 256; }
  bool KnownAnswerTest() const override;

  void Wipe() override;

  // CBC and 8-bit CFB encryption with the chaining value in registers and the transform
  // inlined: each block waits on the one before, so the per-block overhead of the frame's
  // generic loop (a call, the chaining value through memory) is what stands between us and the
  // transform's own speed. A final partial block is the frame's.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Zero-pads a key shorter than 32 bytes.
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of gost_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend void gost_paths::RunBlocks(const Gost& cipher, gost_paths::Path path, bool encrypt,
                                    const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  std::uint32_t k_[8] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_GOST_H_
