// Twofish: the AES candidate of Schneier et al. (16 rounds, little-endian words) with full
// keying: each key's four S-boxes are computed into 256-word tables when it is set.
#ifndef QUILLAN_ALGORITHMS_TWOFISH_H_
#define QUILLAN_ALGORITHMS_TWOFISH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/twofish_paths.h"
#include "algorithms/twofish_tables.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Twofish final : public BlockCipher128 {
 public:
  static constexpr int kSubkeyCount = 40;

  // Makes sure the shared MDS tables exist before any key is set.
  Twofish() : mds_(twofish::Mds()) { Wipe(); }
  ~Twofish() override { Wipe(); }

  std::int32_t Id() const override { return 6; }
  std::string_view Algorithm() const override { return "Twofish"; }
  std::uint32_t MaxKeySize() const override { return 256; }
  // The iterated test: 49 rounds per key length, each keyed with the previous ciphertexts.
  bool KnownAnswerTest() const override;
  // Fills the S-box tables and the subkeys with 0xFF, then wipes IV and CV.
  void Wipe() override;
  // CBC encryption is serial; calling the transform directly instead of through the frame's
  // virtual one-block call per block saves that call and the copies around it.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Keys up to 128 bits are 128-bit keys, up to 192 bits 192-bit keys, others 256-bit keys,
  // padded with zero bytes.
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of twofish_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend struct MultiBlockProbe;  // the differential tests of the multi-block path
  friend void twofish_paths::RunBlocks(const Twofish& cipher, twofish_paths::Path path,
                                       bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                                       std::size_t count);

  // What the paths read of the key.
  twofish_internal::KeyTables Tables() const;

  const twofish::MdsTables& mds_;
  std::uint32_t k_[kSubkeyCount];
  std::uint32_t sbox_[4][256];
  // The byte S-boxes that sbox_ multiplies by the MDS matrix, for the path that does the
  // multiplication itself.
  std::uint8_t sbox_bytes_[4][256];
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_TWOFISH_H_
