// RIPEMD-160: a 160-bit digest of 64-byte blocks in two parallel lines of five rounds, words
// little-endian.
#ifndef QUILLAN_ALGORITHMS_RIPEMD160_H_
#define QUILLAN_ALGORITHMS_RIPEMD160_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/md_hash.h"

namespace quillan {

class Ripemd160 final : public MdHash<5, std::endian::little> {
 public:
  Ripemd160();

  std::int32_t Id() const override { return 10; }
  std::string_view Algorithm() const override { return "RipeMD-160"; }
  std::int32_t HashSize() const override { return 160; }
  bool KnownAnswerTest() const override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RIPEMD160_H_
