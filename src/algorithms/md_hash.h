// MdHash: what MD4, MD5, RIPEMD-128, RIPEMD-160, SHA-1 and SHA-256 share beyond the block
// buffering: a chaining state of kWords 32-bit words that Init sets to the algorithm's initial
// values, and the same finish - the 0x80 pad, the 64-bit bit count and the state words as the
// digest, all in the algorithm's byte order. An algorithm class adds its identity and its
// compression function over state_.
#ifndef QUILLAN_ALGORITHMS_MD_HASH_H_
#define QUILLAN_ALGORITHMS_MD_HASH_H_

#include <bit>
#include <cstddef>
#include <cstdint>

#include "cryptolib/frame/block_hash.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

template <std::size_t kWords, std::endian kOrder>
class MdHash : public BlockHash<64> {
 public:
  // The state lives here, so this destructor can wipe all of it.
  ~MdHash() override {
    if (initialized_) Wipe();
  }

  void Init() final {
    Wipe();
    for (std::size_t i = 0; i < kWords; ++i) state_[i] = initial_[i];
    initialized_ = true;
  }

  void Final(std::uint8_t* digest) final {
    PadLastBlock(0x80, 56);
    if constexpr (kOrder == std::endian::little) {
      StoreLe64(buffer() + 56, bit_count_low());
    } else {
      StoreBe64(buffer() + 56, bit_count_low());
    }
    CompressLastBlock();
    for (std::size_t i = 0; i < kWords; ++i) {
      if constexpr (kOrder == std::endian::little) {
        StoreLe32(digest + 4 * i, state_[i]);
      } else {
        StoreBe32(digest + 4 * i, state_[i]);
      }
    }
    Wipe();
  }

  void Wipe() final {
    SecureFillObject(state_, 0);
    BlockHash::Wipe();
  }

 protected:
  // initial: the algorithm's kWords initial values, static data that outlives the object.
  explicit MdHash(const std::uint32_t (&initial)[kWords]) : initial_(initial) {}

  std::uint32_t state_[kWords] = {};

 private:
  const std::uint32_t* initial_;
};

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_MD_HASH_H_
