// Blowfish: 64-bit blocks, 16 rounds, keys of 1 to 56 bytes used at their own length (never
// padded), with per-key S-boxes and P-array.
#ifndef QUILLAN_ALGORITHMS_BLOWFISH_H_
#define QUILLAN_ALGORITHMS_BLOWFISH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/blowfish_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Blowfish final : public BlockCipher64 {
 public:
  Blowfish() = default;
  ~Blowfish() override { Wipe(); }

  std::int32_t Id() const override { return 5; }
  std::string_view Algorithm() const override { return "Blowfish"; }
  std::uint32_t MaxKeySize() const override { return 448; }
  bool KnownAnswerTest() const override;
  // Fills the S-boxes and the P-array with 0xFF bytes.
  void Wipe() override;

  // CBC and 8-bit CFB encryption with the chaining value in registers and the transform
  // inlined: each block waits on the one before, so the per-block overhead of the frame's
  // generic loop (a call, the chaining value through memory) is what stands between us and the
  // transform's own speed. A final partial block is the frame's.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Keys below 8 bits carry no key byte and are refused ("Invalid key size").
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of blowfish_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend void blowfish_paths::RunBlocks(const Blowfish& cipher, blowfish_paths::Path path,
                                        bool encrypt, const std::uint8_t* in,
                                        std::uint8_t* out, std::size_t count);

  std::uint32_t F(std::uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) +
           s_[3][x & 0xFF];
  }

  // One block as its two big-endian words, in place.
  void EncryptWords(std::uint32_t& l, std::uint32_t& r) const;
  // kBlocks blocks side by side with the P-array words in the order given (p_ encrypts, p_
  // reversed decrypts).
  template <int kBlocks>
  void Transform(const std::uint32_t* p, const std::uint8_t* in, std::uint8_t* out) const;
  void RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t count) const;

  std::uint32_t p_[18] = {};
  std::uint32_t s_[4][256] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_BLOWFISH_H_
