// The ICE family of 64-bit block ciphers: CustomIce holds the core (S-boxes, key schedule
// by level, block transform); Ice, ThinIce and Ice2 pick the level and the identity.
#ifndef QUILLAN_ALGORITHMS_ICE_H_
#define QUILLAN_ALGORITHMS_ICE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/ice_paths.h"
#include "cryptolib/frame/sized_block_cipher.h"

namespace quillan {

// The four 1024-entry ICE S-boxes, each entry already passed through the P-box.
struct IceSboxes {
  std::uint32_t box[4][1024];
};

// Built on first use, once per process and safely from any thread; read-only afterwards.
const IceSboxes& GetIceSboxes();

class CustomIce : public BlockCipher64 {
 public:
  // Largest level: ICE-2 (32 rounds, 16-byte key).
  static constexpr int kMaxLevel = 2;

  void Wipe() override;

 protected:
  // level 0 is Thin-ICE (8 rounds), level n >= 1 runs 16 x n rounds.
  explicit CustomIce(int level);

  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override;
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
  // Four blocks interleaved (ice_paths).
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override;

  // The schedule, for inspection: round count (0 when wiped) and the three 20-bit words of
  // the subkey of one round.
  int rounds() const { return rounds_; }
  const std::uint32_t* subkey(int round) const { return subkeys_[round]; }

 private:
  friend void ice_paths::RunBlocks(const CustomIce& cipher, ice_paths::Path path, bool encrypt,
                                   const std::uint8_t* in, std::uint8_t* out, std::size_t count);

  // kBlocks blocks side by side, so that their S-box look-ups overlap.
  template <int kBlocks>
  void Transform(bool encrypt, const std::uint8_t* in, std::uint8_t* out) const;
  void RunBlocks(bool encrypt, const std::uint8_t* in, std::uint8_t* out,
                 std::size_t count) const;

  int rounds_ = 0;
  std::uint32_t subkeys_[16 * kMaxLevel][3];
  const int level_;
  const IceSboxes& sboxes_;
};

class Ice final : public CustomIce {
 public:
  Ice() : CustomIce(1) {}
  ~Ice() override { Wipe(); }

  std::int32_t Id() const override { return 20; }
  std::string_view Algorithm() const override { return "Ice"; }
  std::uint32_t MaxKeySize() const override { return 64; }
  bool KnownAnswerTest() const override;
};

class ThinIce final : public CustomIce {
 public:
  ThinIce() : CustomIce(0) {}
  ~ThinIce() override { Wipe(); }

  std::int32_t Id() const override { return 21; }
  std::string_view Algorithm() const override { return "Thin Ice"; }
  std::uint32_t MaxKeySize() const override { return 64; }
  bool KnownAnswerTest() const override;
};

class Ice2 final : public CustomIce {
 public:
  Ice2() : CustomIce(2) {}
  ~Ice2() override { Wipe(); }

  std::int32_t Id() const override { return 22; }
  std::string_view Algorithm() const override { return "Ice2"; }
  std::uint32_t MaxKeySize() const override { return 128; }
  bool KnownAnswerTest() const override;
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_ICE_H_
