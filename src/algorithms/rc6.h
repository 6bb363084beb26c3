// RC6-32/20/b: 20 rounds on four little-endian 32-bit words, keys of 0 to 256 bytes.
#ifndef QUILLAN_ALGORITHMS_RC6_H_
#define QUILLAN_ALGORITHMS_RC6_H_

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

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;

 private:
  std::uint32_t subkeys_[kSubkeys];
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RC6_H_
