// MISTY1: the 64-bit block cipher of RFC 2994 (8 rounds with FL layers, 128-bit key).
#ifndef QUILLAN_ALGORITHMS_MISTY1_H_
#define QUILLAN_ALGORITHMS_MISTY1_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/misty1_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

class Misty1 final : public BlockCipher64 {
 public:
  Misty1() = default;
  ~Misty1() override { Wipe(); }

  std::int32_t Id() const override { return 11; }
  std::string_view Algorithm() const override { return "Misty1"; }
  std::uint32_t MaxKeySize() const override { return 128; }
  bool KnownAnswerTest() const override;

  void Wipe() override;

  // CBC and 8-bit CFB encryption with the chaining value in registers and the transform
  // inlined: each block waits on the one before, so the per-block overhead of the frame's
  // generic loop (a call, the chaining value through memory) is what stands between us and the
  // transform's own speed. A final partial block is the frame's.
  void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;
  void EncryptCFB8bit(const std::uint8_t* in, std::uint8_t* out, std::size_t size) override;

 protected:
  // Zero-pads a key shorter than 16 bytes.
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // The widest path of misty1_paths that the processor runs.
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

 private:
  friend void misty1_paths::RunBlocks(const Misty1& cipher, misty1_paths::Path path, bool encrypt,
                                      const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  // The round functions on 16-bit halves (each in a 32-bit word). Always inlined: the
  // unrolled callers then see constant key indices.
  void FO(std::uint32_t high, std::uint32_t low, int k, std::uint32_t& out_high,
          std::uint32_t& out_low) const;
  void FL(std::uint32_t& high, std::uint32_t& low, int k) const;
  void FLInverse(std::uint32_t& high, std::uint32_t& low, int k) const;

  // One block as its two big-endian 32-bit words (each two 16-bit halves), in place, as the
  // serial modes hold it.
  void EncryptWords(std::uint32_t& w0, std::uint32_t& w1) const;
  // kBlocks blocks side by side, so that their chains of dependent look-ups overlap.
  template <int kBlocks>
  void EncryptSome(const std::uint8_t* in, std::uint8_t* out) const;
  template <int kBlocks>
  void DecryptSome(const std::uint8_t* in, std::uint8_t* out) const;
  void RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t count) const;

  // The key words K, the derived K' = FI(K[i], K[i + 1]), and K' split as FI takes it as a
  // key (low 9 bits, high 7 bits).
  std::uint32_t k_[8] = {};
  std::uint32_t k_prime_[8] = {};
  std::uint32_t k_prime_low_[8] = {};
  std::uint32_t k_prime_high_[8] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_MISTY1_H_
