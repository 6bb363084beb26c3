// RC6-32/20/b: 20 rounds on four little-endian 32-bit words, keys of 0 to 256 bytes.
#ifndef QUILLAN_ALGORITHMS_RC6_H_
#define QUILLAN_ALGORITHMS_RC6_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Rc6 final : public BlockCipher128 {
 public:
  static constexpr std::int32_t kId = 4;
  static constexpr std::uint32_t kMaxKeySize = 2048;
  static constexpr int kRounds = 20;
  static constexpr int kSubkeys = 2 * kRounds + 4;

  Rc6();
  ~Rc6() override;

  std::int32_t Id() const override { return kId; }
  std::string_view Algorithm() const override { return "RC6"; }
  std::uint32_t MaxKeySize() const override { return kMaxKeySize; }
  bool KnownAnswerTest() const override;
  // Fills the subkeys with 0xFF bytes, then the frame's wipe.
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
  std::uint32_t subkeys_[kSubkeys];
};

// The multi-block transforms by instruction set, each reachable on its own so that the wide
// paths can be held to the portable one. Rc6 picks the widest supported path once.
namespace rc6_lanes {

enum class Isa { kPortable, kAvx2, kAvx512 };

// Whether this CPU (and its operating system) runs the path.
bool Supported(Isa isa);
// count blocks, as EncryptBlocks/DecryptBlocks take them, with the Rc6::kSubkeys subkey
// words; isa must be supported.
void EncryptBlocks(Isa isa, const std::uint32_t* subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count);
void DecryptBlocks(Isa isa, const std::uint32_t* subkeys, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t count);

}  // namespace rc6_lanes

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC6_H_
