// Serpent: the AES candidate of Anderson, Biham and Knudsen as submitted (32 rounds,
// bitsliced, little-endian words), with the submission's padding bit for short keys.
#ifndef QUILLAN_ALGORITHMS_SERPENT_H_
#define QUILLAN_ALGORITHMS_SERPENT_H_

#include <cstddef>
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
  // CBC encryption is serial; calling the transform directly instead of through the frame's
  // virtual one-block call per block saves that call and the copies around it.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // Many blocks at once in the lanes of the widest vector registers the CPU has.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend struct MultiBlockProbe;  // the differential tests of the multi-block paths

  Subkeys k_;
};

// The key schedule on its own: the 33 four-word subkeys of a key of size_bits bits
// (1..256; the first size_bits / 8 bytes are read, a 1 bit is set right after bit
// size_bits - 1 when the key is shorter than 256 bits).
void SerpentSubkeys(const std::uint8_t* key, std::uint32_t size_bits, Serpent::Subkeys subkeys);

// The multi-block transforms by instruction set, each reachable on its own so that the wide
// paths can be held to the portable one. Serpent picks the widest supported path once.
namespace serpent_lanes {

enum class Isa { kPortable, kAvx2, kAvx512 };

// Whether this CPU (and its operating system) runs the path.
bool Supported(Isa isa);
// count blocks, as EncryptBlocks/DecryptBlocks take them, with the schedule subkeys; isa
// must be supported.
void EncryptBlocks(Isa isa, const Serpent::Subkeys subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count);
void DecryptBlocks(Isa isa, const Serpent::Subkeys subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count);

}  // namespace serpent_lanes

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_SERPENT_H_
