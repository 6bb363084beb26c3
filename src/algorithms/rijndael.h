// Rijndael (AES) with a 128-bit block and 128-, 192- or 256-bit keys. A key of another
// length is zero-padded to the next of those lengths, and the padding is part of the key.
// Blocks go through the processor's AES instructions where it has them (the widest registers
// it offers for many blocks at once, and the serial modes on their own loops), and through
// table-driven rounds otherwise; all give the same results.
#ifndef QUILLAN_ALGORITHMS_RIJNDAEL_H_
#define QUILLAN_ALGORITHMS_RIJNDAEL_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/rijndael_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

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

  // Whether this processor has the AES instructions.
  static bool HardwareAvailable();
  // Chooses the AES instructions (the best available path) or the table-driven rounds for
  // the following blocks; returns whether the instructions are now in use. A new object uses
  // them whenever they are available.
  bool UseHardware(bool enable);
  bool UsesHardware() const { return path_ != rijndael::AesPath::kTables; }
  // Chooses one path by name, where available (returns false and keeps the current one
  // otherwise): for tests and benchmarks that hold the paths against each other.
  bool UsePath(rijndael::AesPath path);
  rijndael::AesPath Path() const { return path_; }

  // The serial modes run on the AES instructions with everything in registers.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  // CBC decryption on the path's many-block loop with the chaining XOR folded in.
  void DecryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  static constexpr int kMaxRoundKeyWords = 4 * (14 + 1);

  void EncryptBlockHardware(const std::uint8_t* in, std::uint8_t* out) const;
  void DecryptBlockHardware(const std::uint8_t* in, std::uint8_t* out) const;

  rijndael::AesPath path_;
  // The path's many-block functions; null for the table-driven rounds.
  rijndael::BlocksFunction encrypt_blocks_ = nullptr;
  rijndael::BlocksFunction decrypt_blocks_ = nullptr;
  rijndael::ChainFunction decrypt_cbc_ = nullptr;
  int rounds_ = 0;
  // Round keys as big-endian words, four per round. The decryption keys are the encryption
  // keys in reverse round order with InvMixColumns applied to the inner rounds, so that
  // decryption runs the same table-driven loop as encryption.
  std::uint32_t encrypt_keys_[kMaxRoundKeyWords];
  std::uint32_t decrypt_keys_[kMaxRoundKeyWords];
  // The same two tables as bytes in memory order, the form the AES instructions take.
  alignas(16) std::uint8_t encrypt_key_bytes_[4 * kMaxRoundKeyWords];
  alignas(16) std::uint8_t decrypt_key_bytes_[4 * kMaxRoundKeyWords];
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RIJNDAEL_H_
