// HAVAL with 5 passes and a 256-bit output, on 128-byte blocks, words little-endian. Its last
// block departs from the published HAVAL in one byte: the pad byte after the message is 0x80,
// not 0x01, so its digests are its own.
#ifndef QUILLAN_ALGORITHMS_HAVAL_H_
#define QUILLAN_ALGORITHMS_HAVAL_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/block_hash.h"

namespace quillan {

class Haval final : public BlockHash<128> {
 public:
  Haval() = default;
  ~Haval() override;

  std::int32_t Id() const override { return 14; }
  std::string_view Algorithm() const override { return "Haval (256bit, 5 passes)"; }
  std::int32_t HashSize() const override { return 256; }
  bool KnownAnswerTest() const override;

  void Init() override;
  void Final(std::uint8_t* digest) override;
  void Wipe() override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;

 private:
  std::uint32_t state_[8] = {};
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_HAVAL_H_
