// DES (FIPS 46-3) and triple DES. CustomDes is the shared core: the key schedule of one
// 8-byte key into 32 subkey words and the 16 rounds with a given subkey table. Keys shorter
// than the class's full length are zero-padded; parity bits are ignored.
#ifndef QUILLAN_ALGORITHMS_DES_H_
#define QUILLAN_ALGORITHMS_DES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/des_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class CustomDes : public BlockCipher64 {
 public:
  std::int32_t Id() const override { return -1; }
  std::string_view Algorithm() const override { return ""; }
  std::uint32_t MaxKeySize() const override { return 0; }

 protected:
  static constexpr int kSubkeyWords = 32;

  // The 16 round subkeys of the 8-byte key, two words per round, in encryption order.
  static void ScheduleKey(const std::uint8_t* key, std::uint32_t* subkeys);
  // Whole DES block transforms with one subkey table.
  static void EncryptWithTable(const std::uint32_t* subkeys, const std::uint8_t* in,
                               std::uint8_t* out);
  static void DecryptWithTable(const std::uint32_t* subkeys, const std::uint8_t* in,
                               std::uint8_t* out);
  // Triple DES: E(k3, D(k2, E(k1, in))) and its inverse, with one initial and one final
  // permutation (between the stages they cancel).
  static void EncryptEde(const std::uint32_t* k1, const std::uint32_t* k2,
                         const std::uint32_t* k3, const std::uint8_t* in, std::uint8_t* out);
  static void DecryptEde(const std::uint32_t* k1, const std::uint32_t* k2,
                         const std::uint32_t* k3, const std::uint8_t* in, std::uint8_t* out);
  // Refuses keys below 8 bits, which carry no key byte ("Invalid key size").
  void RefuseEmptyKey(std::uint32_t size_bits);
};

class Des final : public CustomDes {
 public:
  Des() = default;
  ~Des() override { Wipe(); }

  std::int32_t Id() const override { return 23; }
  std::string_view Algorithm() const override { return "DES"; }
  std::uint32_t MaxKeySize() const override { return 64; }
  bool KnownAnswerTest() const override;
  // Zero-fills the subkey table.
  void Wipe() override;
  // CBC encryption is serial; calling the transform directly instead of through the frame's
  // virtual one-block call per block saves that call and the copies around it.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of des_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend struct MultiBlockProbe;  // the differential tests of the multi-block path
  friend void des_paths::RunBlocks(const Des& cipher, des_paths::Path path, bool encrypt,
                                   const std::uint8_t* in, std::uint8_t* out, std::size_t count);
  std::uint32_t subkeys_[kSubkeyWords] = {};
};

// Encrypt-decrypt-encrypt with K1 = key bytes 0..7 and K2 = bytes 8..15 of the zero-padded
// key; K3 = bytes 16..23 when the key is longer than 128 bits, otherwise K3 = K1 (two-key
// triple DES).
class TripleDes final : public CustomDes {
 public:
  TripleDes() = default;
  ~TripleDes() override { Wipe(); }

  std::int32_t Id() const override { return 24; }
  std::string_view Algorithm() const override { return "3DES"; }
  std::uint32_t MaxKeySize() const override { return 192; }
  bool KnownAnswerTest() const override;
  // Zero-fills all three subkey tables.
  void Wipe() override;
  // CBC encryption is serial; calling the transform directly instead of through the frame's
  // virtual one-block call per block saves that call and the copies around it.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of des_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend struct MultiBlockProbe;  // the differential tests of the multi-block path
  friend void des_paths::RunBlocks(const TripleDes& cipher, des_paths::Path path, bool encrypt,
                                   const std::uint8_t* in, std::uint8_t* out, std::size_t count);
  std::uint32_t k1_[kSubkeyWords] = {};
  std::uint32_t k2_[kSubkeyWords] = {};
  std::uint32_t k3_[kSubkeyWords] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_DES_H_
