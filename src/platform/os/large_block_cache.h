// Freed large blocks kept for the next request of about their size, so that a program that
// makes and frees a buffer of a megabyte per call does not get fresh memory from the system
// each time. Fresh memory costs a page fault per page on first touch (on some machines far
// more than the work done in it); the C library of Linux keeps such blocks in its heap for
// that reason, while the Windows heap gives blocks from a few dozen KiB up back to the system
// when they are freed. platform/os/memory.h's AllocateBlock and ReleaseBlock use one of these
// on Windows.
//
// The cache only holds pointers and sizes; the caller allocates, releases and locks.
#ifndef QUILLAN_PLATFORM_OS_LARGE_BLOCK_CACHE_H_
#define QUILLAN_PLATFORM_OS_LARGE_BLOCK_CACHE_H_

#include <bit>
#include <cstddef>
#include <cstdint>

namespace quillan::os {

class LargeBlockCache {
 public:
  // Requests from kSmallest to kLargest bytes go through the cache.
  static constexpr std::size_t kSmallest = std::size_t{64} << 10;
  static constexpr std::size_t kLargest = std::size_t{32} << 20;
  // What the kept blocks hold together at most, and how many are kept at most: enough for
  // what the strengthened scheme frees in one call on a text of a megabyte (some 100 MiB, in
  // blocks of up to 14 MiB), so that the next call finds all of it again.
  static constexpr std::size_t kMostKept = std::size_t{128} << 20;
  static constexpr int kSlots = 32;

  static constexpr bool Cached(std::size_t n) { return n >= kSmallest && n <= kLargest; }

  // The size to allocate for a request of n bytes (Cached(n)): n rounded up to the next
  // eighth of its power of two, so that requests of nearly the same size share blocks and
  // no block is more than an eighth larger than what was asked.
  static constexpr std::size_t Capacity(std::size_t n) {
    const int log = std::bit_width(n) - 1;
    const std::size_t step = std::size_t{1} << (log - 3);
    return (n + step - 1) & ~(step - 1);
  }

  constexpr LargeBlockCache() = default;
  LargeBlockCache(const LargeBlockCache&) = delete;
  LargeBlockCache& operator=(const LargeBlockCache&) = delete;

  // A kept block that holds at least n bytes and at most twice as many, the smallest such,
  // now the caller's; null when none fits.
  void* Take(std::size_t n) {
    int best = -1;
    for (int i = 0; i < kSlots; ++i) {
      const Slot& slot = slots_[i];
      if (slot.block == nullptr || slot.size < n || slot.size / 2 > n) continue;
      if (best < 0 || slot.size < slots_[best].size) best = i;
    }
    if (best < 0) return nullptr;
    void* block = slots_[best].block;
    kept_bytes_ -= slots_[best].size;
    slots_[best] = Slot{};
    return block;
  }

  // Keeps block, which holds size bytes. Blocks that no longer fit (the oldest kept ones, or
  // this one when it alone is more than the cache holds) go to release(void*).
  template <typename Release>
  void Keep(void* block, std::size_t size, Release&& release) {
    if (size > kMostKept) {
      release(block);
      return;
    }
    int free_slot = FreeSlot();
    while (free_slot < 0 || kept_bytes_ + size > kMostKept) {
      const int oldest = OldestSlot();
      release(slots_[oldest].block);
      kept_bytes_ -= slots_[oldest].size;
      slots_[oldest] = Slot{};
      if (free_slot < 0) free_slot = oldest;
    }
    slots_[free_slot] = Slot{block, size, ++clock_};
    kept_bytes_ += size;
  }

  // Hands every kept block to release(void*).
  template <typename Release>
  void ReleaseAll(Release&& release) {
    for (Slot& slot : slots_) {
      if (slot.block != nullptr) release(slot.block);
      slot = Slot{};
    }
    kept_bytes_ = 0;
  }

  std::size_t kept_bytes() const { return kept_bytes_; }
  int kept_blocks() const {
    int n = 0;
    for (const Slot& slot : slots_) n += slot.block != nullptr ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    void* block = nullptr;
    std::size_t size = 0;
    std::uint64_t kept_at = 0;  // clock_ when kept: the smallest is the oldest
  };

  int FreeSlot() const {
    for (int i = 0; i < kSlots; ++i) {
      if (slots_[i].block == nullptr) return i;
    }
    return -1;
  }

  // Only called while some block is kept.
  int OldestSlot() const {
    int oldest = -1;
    for (int i = 0; i < kSlots; ++i) {
      if (slots_[i].block == nullptr) continue;
      if (oldest < 0 || slots_[i].kept_at < slots_[oldest].kept_at) oldest = i;
    }
    return oldest;
  }

  Slot slots_[kSlots] = {};
  std::size_t kept_bytes_ = 0;
  std::uint64_t clock_ = 0;
};

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_LARGE_BLOCK_CACHE_H_
