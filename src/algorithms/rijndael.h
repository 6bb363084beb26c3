// Rijndael (AES) with a 128-bit block and 128-, 192- or 256-bit keys. A key of another
// length is zero-padded to the next of those lengths, and the padding is part of the key.
#ifndef QUILLAN_ALGORITHMS_RIJNDAEL_H_
#define QUILLAN_ALGORITHMS_RIJNDAEL_H_

#include <cstdint>
#include <string_view>

#include "cryptolib/block_cipher.h"

namespace quillan {

class Rijndael final : public BlockCipher128 {
 public:
  static constexpr std::int32_t kId = 9;
  static constexpr std::uint32_t kMaxKeySize = 256;

  Rijndael();
  ~Rijndael() override;

  std::int32_t Id() const override { return kId; }
  std::string_view Algorithm() const override { return "Rijndael"; }
  std::uint32_t MaxKeySize() const override { return kMaxKeySize; }
  bool KnownAnswerTest() const override;
  // Zero-fills both round-key tables, then the frame's wipe.
  void Wipe() override;

  // 10, 12 or 14 once keyed.
  int Rounds() const { return rounds_; }

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;

 private:
  static constexpr int kMaxRoundKeyWords = 4 * (14 + 1);

  int rounds_ = 0;
  // Round keys as big-endian words, four per round. The decryption keys are the encryption
  // keys in reverse round order with InvMixColumns applied to the inner rounds, so that
  // decryption runs the same table-driven loop as encryption.
  std::uint32_t encrypt_keys_[kMaxRoundKeyWords];
  std::uint32_t decrypt_keys_[kMaxRoundKeyWords];
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RIJNDAEL_H_
