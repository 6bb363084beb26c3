// Tiger (Anderson and Biham): a 192-bit digest of 64-byte blocks, 64-bit words little-endian,
// with the pad byte 0x01.
#ifndef QUILLAN_ALGORITHMS_TIGER_H_
#define QUILLAN_ALGORITHMS_TIGER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/block_hash.h"

namespace quillan {

class Tiger final : public BlockHash<64> {
 public:
  Tiger() = default;
  ~Tiger() override;

  std::int32_t Id() const override { return 18; }
  std::string_view Algorithm() const override { return "Tiger"; }
  std::int32_t HashSize() const override { return 192; }
  bool KnownAnswerTest() const override;

  void Init() override;
  void Final(std::uint8_t* digest) override;
  void Wipe() override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;

 private:
  std::uint64_t state_[3] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_TIGER_H_
