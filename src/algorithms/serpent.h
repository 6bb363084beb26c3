// Serpent: the AES candidate of Anderson, Biham and Knudsen as submitted (32 rounds,
// bitsliced, little-endian words), with the submission's padding bit for short keys.
#ifndef QUILLAN_ALGORITHMS_SERPENT_H_
#define QUILLAN_ALGORITHMS_SERPENT_H_

#include <cstdint>
#include <string_view>

#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Serpent final : public BlockCipher128 {
 public:
  static constexpr int kSubkeyCount = 33;
  using Subkeys = std::uint32_t[kSubkeyCount][4];

  Serpent() { Wipe(); }
  ~Serpent() override { Wipe(); }

  std::int32_t Id() const override { return 26; }
  std::string_view Algorithm() const override { return "Serpent"; }
  std::uint32_t MaxKeySize() const override { return 256; }
  bool KnownAnswerTest() const override;
  // Zero-fills the subkeys, then wipes IV and CV.
  void Wipe() override;

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;

 private:
  Subkeys k_;
};

// The key schedule on its own: the 33 four-word subkeys of a key of size_bits bits
// (1..256; the first size_bits / 8 bytes are read, a 1 bit is set right after bit
// size_bits - 1 when the key is shorter than 256 bits).
void SerpentSubkeys(const std::uint8_t* key, std::uint32_t size_bits, Serpent::Subkeys subkeys);

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_SERPENT_H_
