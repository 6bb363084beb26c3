// MD5 (RFC 1321): a 128-bit digest of 64-byte blocks, words little-endian.
#ifndef QUILLAN_ALGORITHMS_MD5_H_
#define QUILLAN_ALGORITHMS_MD5_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/md_hash.h"

namespace quillan {

class Md5 final : public MdHash<4, std::endian::little> {
 public:
  Md5();

  std::int32_t Id() const override { return 16; }
  std::string_view Algorithm() const override { return "MD5"; }
  std::int32_t HashSize() const override { return 128; }
  bool KnownAnswerTest() const override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_MD5_H_
