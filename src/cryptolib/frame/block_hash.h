// BlockHash: the message buffering that every digest class shares - the bit counter, the
// block buffer and its index, and the padding of the last block. An algorithm class adds its
// identity, its chaining state with Init, its compression function (CompressBlocks) and a
// Final that writes the length field and the digest in its own byte order.
#ifndef QUILLAN_CRYPTOLIB_FRAME_BLOCK_HASH_H_
#define QUILLAN_CRYPTOLIB_FRAME_BLOCK_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cryptolib/frame/hash.h"
#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

template <std::size_t kBlockBytes>
class BlockHash : public Hash {
 public:
  static constexpr std::size_t kBlockSize = kBlockBytes;

  // Adds size x 8 to the bit counter (with carry into its high half), then absorbs the
  // bytes: a buffer that fills up is compressed, whole blocks of the input are compressed
  // where they lie. Raises "Hash not initialized" and changes nothing when not initialised.
  void Update(const std::uint8_t* data, std::size_t size) final {
    CheckInitialized();
    const std::uint64_t low = bits_low_ + (static_cast<std::uint64_t>(size) << 3);
    bits_high_ += (static_cast<std::uint64_t>(size) >> 61) + (low < bits_low_ ? 1 : 0);
    bits_low_ = low;
    if (size == 0) return;
    if (index_ > 0) {
      const std::size_t take = size < kBlockBytes - index_ ? size : kBlockBytes - index_;
      std::memcpy(buffer_ + index_, data, take);
      index_ += take;
      data += take;
      size -= take;
      if (index_ < kBlockBytes) return;
      CompressBuffer();
    }
    if (size >= kBlockBytes) {
      const std::size_t blocks = size / kBlockBytes;
      CompressBlocks(data, blocks);
      data += blocks * kBlockBytes;
      size -= blocks * kBlockBytes;
    }
    if (size > 0) std::memcpy(buffer_, data, size);
    index_ = size;
  }

  // Zero-fills the bit counter, the index and the buffer and clears the flag. Algorithm
  // classes zero their chaining state first and then call this.
  void Wipe() override {
    SecureFillObject(buffer_, 0);
    index_ = 0;
    bits_low_ = 0;
    bits_high_ = 0;
    Hash::Wipe();
  }

 protected:
  // Compresses count whole blocks of kBlockBytes bytes (at any alignment) into the state.
  virtual void CompressBlocks(const std::uint8_t* blocks, std::size_t count) = 0;

  // The first half of Final: raises "Hash not initialized" when not initialised; writes pad
  // at the index and, when the index had reached length_start, compresses that block. The
  // buffer then holds zeros from the pad (or from byte 0) to its end, ready for the length.
  void PadLastBlock(std::uint8_t pad, std::size_t length_start) {
    CheckInitialized();
    buffer_[index_] = pad;
    std::memset(buffer_ + index_ + 1, 0, kBlockBytes - index_ - 1);
    if (index_ >= length_start) {
      CompressBuffer();
      std::memset(buffer_, 0, kBlockBytes);
    }
  }

  // The second half: compresses the buffer with its length field as the last block.
  void CompressLastBlock() { CompressBuffer(); }

  std::uint8_t* buffer() { return buffer_; }
  // The message length in bits: the low 64 bits and, for 128-bit length fields, the high.
  std::uint64_t bit_count_low() const { return bits_low_; }
  std::uint64_t bit_count_high() const { return bits_high_; }

 private:
  // The buffer keeps stale bytes past the index until the padding clears them: a stream fed
  // in small pieces then pays no clearing per block.
  void CompressBuffer() {
    CompressBlocks(buffer_, 1);
    index_ = 0;
  }

  std::uint8_t buffer_[kBlockBytes] = {};
  std::size_t index_ = 0;
  std::uint64_t bits_low_ = 0;
  std::uint64_t bits_high_ = 0;
};

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_BLOCK_HASH_H_
