// SHA-256 (FIPS 180-2): a 256-bit digest of 64-byte blocks, words big-endian. On processors
// with the x86 SHA extensions the compression runs on them.
#ifndef QUILLAN_ALGORITHMS_SHA256_H_
#define QUILLAN_ALGORITHMS_SHA256_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "algorithms/md_hash.h"

namespace quillan {

class Sha256 final : public MdHash<8, std::endian::big> {
 public:
  Sha256();

  std::int32_t Id() const override { return 28; }
  std::string_view Algorithm() const override { return "SHA256"; }
  std::int32_t HashSize() const override { return 256; }
  bool KnownAnswerTest() const override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;
};

// The compression function in its two forms, exposed so that tests can hold them against
// each other: plain C++, and on the x86 SHA extensions (call it only when
// ShaExtensionsUsable(); elsewhere it is the plain form).
namespace sha256_internal {

void CompressPortable(std::uint32_t (&state)[8], const std::uint8_t* blocks, std::size_t count);
void CompressWithShaExtensions(std::uint32_t (&state)[8], const std::uint8_t* blocks,
                               std::size_t count);
bool ShaExtensionsUsable();

}  // namespace sha256_internal

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_SHA256_H_
