// CAST-256 (RFC 2612): 48 rounds in 12 quad-rounds on four big-endian words, keys up to 256
// bits zero-padded to 256.
#ifndef QUILLAN_ALGORITHMS_CAST256_H_
#define QUILLAN_ALGORITHMS_CAST256_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Cast256 final : public BlockCipher128 {
 public:
  static constexpr std::int32_t kId = 15;
  static constexpr std::uint32_t kMaxKeySize = 256;
  static constexpr int kQuadRounds = 12;

  Cast256();
  ~Cast256() override;

  std::int32_t Id() const override { return kId; }
  std::string_view Algorithm() const override { return "Cast256"; }
  std::uint32_t MaxKeySize() const override { return kMaxKeySize; }
  bool KnownAnswerTest() const override;
  // Fills both subkey arrays with 0xFF bytes, then the frame's wipe.
  void Wipe() override;
  // CBC encryption is serial; calling the transform directly instead of through the frame's
  // virtual one-block call per block saves that call and the copies around it.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // Several blocks interleaved.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend struct MultiBlockProbe;  // the differential tests of the multi-block path
  // Four rounds' subkeys per quad-round: rotation amounts (low 5 bits) and masking words.
  std::uint32_t rotation_[kQuadRounds][4];
  std::uint32_t masking_[kQuadRounds][4];
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_CAST256_H_
