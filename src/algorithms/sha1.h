// SHA-1 (FIPS 180-2): a 160-bit digest of 64-byte blocks, words big-endian. On processors
// with the x86 SHA extensions the compression runs on them.
#ifndef QUILLAN_ALGORITHMS_SHA1_H_
#define QUILLAN_ALGORITHMS_SHA1_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/block_hash.h"

namespace quillan {

class Sha1 final : public BlockHash<64> {
 public:
  Sha1() = default;
  ~Sha1() override;

  std::int32_t Id() const override { return 2; }
  std::string_view Algorithm() const override { return "SHA1"; }
  std::int32_t HashSize() const override { return 160; }
  bool KnownAnswerTest() const override;

  void Init() override;
  void Final(std::uint8_t* digest) override;
  void Wipe() override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override;

 private:
  std::uint32_t state_[5] = {};
};

// The compression function in its two forms, exposed so that tests can hold them against
// each other: plain C++, and on the x86 SHA extensions (call it only when
// ShaExtensionsUsable(); elsewhere it is the plain form).
namespace sha1_internal {

void CompressPortable(std::uint32_t (&state)[5], const std::uint8_t* blocks, std::size_t count);
void CompressWithShaExtensions(std::uint32_t (&state)[5], const std::uint8_t* blocks,
                               std::size_t count);
bool ShaExtensionsUsable();

}  // namespace sha1_internal

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_SHA1_H_
