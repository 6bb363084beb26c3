// RIPEMD-128: a 128-bit digest of 64-byte blocks in two parallel lines of four rounds, words
// little-endian.
#ifndef QUILLAN_ALGORITHMS_RIPEMD128_H_
#define QUILLAN_ALGORITHMS_RIPEMD128_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/md_hash.h"

namespace quillan {

class Ripemd128 final : public MdHash<4, std::endian::little> {
 public:
  Ripemd128();

  std::int32_t Id() const override { return 27; }
  std::string_view Algorithm() const override { return "RipeMD-128"; }
  std::int32_t HashSize() const override { return 128; }
  bool KnownAnswerTest() const override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_RIPEMD128_H_
