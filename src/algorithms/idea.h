// IDEA: 64-bit blocks of four 16-bit words, 8 rounds and an output transformation; keys of
// up to 16 bytes, zero-padded to 16.
#ifndef QUILLAN_ALGORITHMS_IDEA_H_
#define QUILLAN_ALGORITHMS_IDEA_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/idea_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Idea final : public BlockCipher64 {
 public:
  Idea() = default;
  ~Idea() override { Wipe(); }

  std::int32_t Id() const override { return 12; }
  std::string_view Algorithm() const override { return "IDEA"; }
  std::uint32_t MaxKeySize() const override { return 128; }
  bool KnownAnswerTest() const override;
  // Zero-fills both subkey tables.
  void Wipe() override;

  // CBC and 8-bit CFB encryption with the chaining value in registers and the transform
  // inlined: each block waits on the one before, so the per-block overhead of the frame's
  // generic loop (a call, the chaining value through memory) is what stands between us and the
  // transform's own speed. A final partial block is the frame's.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Keys below 8 bits carry no key byte and are refused ("Invalid key size").
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of idea_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend void idea_paths::RunBlocks(const Idea& cipher, idea_paths::Path path, bool encrypt,
                                    const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  static constexpr int kSubkeys = 52;

  std::uint16_t encrypt_keys_[kSubkeys] = {};
  std::uint16_t decrypt_keys_[kSubkeys] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_IDEA_H_
