// Mars: IBM's MARS block cipher (128-bit block, 16 keyed core rounds between two times eight
// unkeyed mixing rounds), keyed with the expansion of the first published MARS document.
#ifndef QUILLAN_ALGORITHMS_MARS_H_
#define QUILLAN_ALGORITHMS_MARS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Mars final : public BlockCipher128 {
 public:
  static constexpr int kSubkeyCount = 40;

  Mars() { Wipe(); }
  ~Mars() override { Wipe(); }

  std::int32_t Id() const override { return 13; }
  std::string_view Algorithm() const override { return "Mars"; }
  // 39 key words; a key needs at least one whole word (32 bits).
  std::uint32_t MaxKeySize() const override { return 1248; }
  bool KnownAnswerTest() const override;
  // Fills the subkeys with 0xFF, then wipes IV and CV.
  void Wipe() override;
  // CBC encryption is serial; calling the transform directly instead of through the frame's
  // virtual one-block call per block saves that call and the copies around it.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Raises CipherError "Invalid key size" (and leaves the object wiped) for keys shorter
  // than 32 bits, which give no key word to expand.
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // Several blocks interleaved.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend struct MultiBlockProbe;  // the differential tests of the multi-block path
  std::uint32_t k_[kSubkeyCount];
};

// The key expansion on its own: the 40 subkeys (multiplication keys fixed) of the first
// size_bits / 32 little-endian words of key; bytes past the last whole word are ignored.
// Requires 32 <= size_bits <= 1248.
void MarsExpandKey(const std::uint8_t* key, std::uint32_t size_bits,
                   std::uint32_t subkeys[Mars::kSubkeyCount]);

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_MARS_H_
