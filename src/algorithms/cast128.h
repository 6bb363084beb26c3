// CAST-128 (RFC 2144): 64-bit blocks, keys of up to 16 bytes zero-padded to 16; keys of 10
// bytes or fewer run 12 rounds, longer ones 16.
#ifndef QUILLAN_ALGORITHMS_CAST128_H_
#define QUILLAN_ALGORITHMS_CAST128_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Cast128 final : public BlockCipher64 {
 public:
  Cast128() = default;
  ~Cast128() override { Wipe(); }

  std::int32_t Id() const override { return 7; }
  std::string_view Algorithm() const override { return "Cast128"; }
  std::uint32_t MaxKeySize() const override { return 128; }
  bool KnownAnswerTest() const override;
  // Fills the 32 subkeys with 0xFF bytes.
  void Wipe() override;
  // CBC and 8-bit CFB encryption are serial; calling the transform directly instead of
  // through the frame's virtual one-block call per block saves that call and the copies
  // around it.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Keys below 8 bits carry no key byte and are refused ("Invalid key size").
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // Several blocks interleaved.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend struct MultiBlockProbe;  // the differential tests of the multi-block path
  // Calls mode(encrypt) with this key's one-block function on a block's two words.
  template <typename Mode>
  void RunSerial(Mode&& mode);
  // Masking subkeys Km1..Km16, then rotation subkeys Kr1..Kr16 (low five bits used).
  std::uint32_t subkeys_[32] = {};
  int rounds_ = 0;
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_CAST128_H_
