// RC2 (RFC 2268) with the effective key length fixed at 1024 bits: 64-bit blocks of four
// little-endian 16-bit words; keys of 1 to 128 bytes used at their own length.
#ifndef QUILLAN_ALGORITHMS_RC2_H_
#define QUILLAN_ALGORITHMS_RC2_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/rc2_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Rc2 final : public BlockCipher64 {
 public:
  Rc2() = default;
  ~Rc2() override { Wipe(); }

  std::int32_t Id() const override { return 1; }
  std::string_view Algorithm() const override { return "RC2"; }
  std::uint32_t MaxKeySize() const override { return 1024; }
  bool KnownAnswerTest() const override;
  // Zero-fills the subkeys.
  void Wipe() override;

 protected:
  // Keys below 8 bits carry no key byte and are refused ("Invalid key size").
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of rc2_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend void rc2_paths::RunBlocks(const Rc2& cipher, rc2_paths::Path path, bool encrypt,
                                   const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  // kBlocks blocks side by side.
  template <int kBlocks>
  void EncryptSome(const std::uint8_t* in, std::uint8_t* out) const;
  template <int kBlocks>
  void DecryptSome(const std::uint8_t* in, std::uint8_t* out) const;
  void RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t count) const;

  std::uint16_t subkeys_[64] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC2_H_
