// MD4 (RFC 1320): a 128-bit digest of 64-byte blocks, words little-endian.
#ifndef QUILLAN_ALGORITHMS_MD4_H_
#define QUILLAN_ALGORITHMS_MD4_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/block_hash.h"

namespace quillan {

// CompressBlocks folds count consecutive 64-byte blocks into the four 32-bit chaining words held
// in state_.
class Md4 final : public BlockHash<64> {
 public:
  Md4() = default;
  ~Md4() override;

  std::int32_t Id() const override { return 17; }
  std::string_view Algorithm() const override { return "MD4"; }
  std::int32_t HashSize() const override { return 128; }
  bool KnownAnswerTest() const override;

  void Init() override;
  void Final(std::uint8_t* digest) override;
  void Wipe() override;

 protected:
  // blocks must hold count * 64 bytes.
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;

 private:
  // Zero until the hash is set up.
  std::uint32_t state_[4] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_MD4_H_
