#include "platform/os/large_block_cache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/memory.h"

namespace quillan::os {
namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

TEST(LargeBlockCacheTest, CapacityRoundsUpToAnEighthOfThePowerOfTwo) {
  struct Case {
    std::size_t n;
    std::size_t capacity;
  };
  const Case cases[] = {
      {64 * kKiB, 64 * kKiB},                 // a power of two stays
      {64 * kKiB + 1, 72 * kKiB},             // steps of 8 KiB below 128 KiB
      {1 * kMiB, 1 * kMiB},                   //
      {1 * kMiB + 16, 1 * kMiB + 128 * kKiB},  // steps of 128 KiB below 2 MiB
      {1398104, 1441792},                     // Base64 of 1 MiB
      {2 * kMiB - 1, 2 * kMiB},               // rounding up to the next power of two
      {32 * kMiB, 32 * kMiB},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LargeBlockCache::Capacity(c.n), c.capacity) << c.n;
  }
  for (std::size_t n = LargeBlockCache::kSmallest; n <= LargeBlockCache::kLargest;
       n += n / 7 + 4097) {
    const std::size_t capacity = LargeBlockCache::Capacity(n);
    EXPECT_GE(capacity, n);
    EXPECT_LE(capacity - n, n / 8) << n;
    // What a block was given is a size of its own: kept and asked for again, it fits.
    EXPECT_EQ(LargeBlockCache::Capacity(capacity), capacity) << n;
  }
  EXPECT_FALSE(LargeBlockCache::Cached(LargeBlockCache::kSmallest - 1));
  EXPECT_TRUE(LargeBlockCache::Cached(LargeBlockCache::kSmallest));
  EXPECT_TRUE(LargeBlockCache::Cached(LargeBlockCache::kLargest));
  EXPECT_FALSE(LargeBlockCache::Cached(LargeBlockCache::kLargest + 1));
}

// The cache only moves pointers: distinct addresses stand for blocks.
class LargeBlockCacheSlotsTest : public ::testing::Test {
 protected:
  void* Block(int i) { return &blocks_[i]; }
  // Release that records what it was given.
  auto Recorder() {
    return [this](void* block) { released_.push_back(block); };
  }

  char blocks_[64] = {};
  std::vector<void*> released_;
  LargeBlockCache cache_;
};

TEST_F(LargeBlockCacheSlotsTest, TakesTheSmallestBlockThatFitsAndNoneTwiceAsLarge) {
  cache_.Keep(Block(0), 4 * kMiB, Recorder());
  cache_.Keep(Block(1), 1 * kMiB, Recorder());
  cache_.Keep(Block(2), 2 * kMiB, Recorder());
  EXPECT_EQ(cache_.kept_bytes(), 7 * kMiB);

  EXPECT_EQ(cache_.Take(1 * kMiB + 1), Block(2));  // 2 MiB: the smallest that holds it
  EXPECT_EQ(cache_.Take(512 * kKiB), Block(1));    // exactly twice as large still serves
  EXPECT_EQ(cache_.Take(1 * kMiB), nullptr);       // 4 MiB is more than twice as large
  EXPECT_EQ(cache_.Take(5 * kMiB), nullptr);       // nothing holds 5 MiB
  EXPECT_EQ(cache_.Take(3 * kMiB), Block(0));
  EXPECT_EQ(cache_.Take(3 * kMiB), nullptr);  // a block is handed out once
  EXPECT_EQ(cache_.kept_bytes(), 0u);
  EXPECT_TRUE(released_.empty());
}

TEST_F(LargeBlockCacheSlotsTest, PushesOutTheOldestWhenSlotsOrBytesRunOut) {
  for (int i = 0; i < LargeBlockCache::kSlots; ++i) {
    cache_.Keep(Block(i), 64 * kKiB, Recorder());
  }
  EXPECT_TRUE(released_.empty());
  cache_.Keep(Block(40), 64 * kKiB, Recorder());  // no slot left: the first kept goes
  EXPECT_EQ(released_, std::vector<void*>{Block(0)});
  EXPECT_EQ(cache_.kept_blocks(), LargeBlockCache::kSlots);

  // Bytes: a block that needs room for itself pushes out as many of the oldest as it takes.
  released_.clear();
  // (kSlots blocks of 64 KiB are kept; room for this one means two of them go.)
  const std::size_t others = (LargeBlockCache::kSlots - 1) * 64 * kKiB;
  cache_.Keep(Block(41), LargeBlockCache::kMostKept - others + 1, Recorder());
  EXPECT_EQ(released_, (std::vector<void*>{Block(1), Block(2)}));
  EXPECT_LE(cache_.kept_bytes(), LargeBlockCache::kMostKept);

  // A block larger than the whole cache is released at once, and nothing else.
  released_.clear();
  cache_.Keep(Block(42), LargeBlockCache::kMostKept + 1, Recorder());
  EXPECT_EQ(released_, std::vector<void*>{Block(42)});

  released_.clear();
  const int kept = cache_.kept_blocks();
  cache_.ReleaseAll(Recorder());
  EXPECT_EQ(static_cast<int>(released_.size()), kept);
  EXPECT_EQ(cache_.kept_bytes(), 0u);
  EXPECT_EQ(cache_.Take(64 * kKiB), nullptr);
}

TEST(SystemBlocksTest, BlocksHoldWhatWasAskedAndComeBackAfterRelease) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{100}, 64 * kKiB, 1 * kMiB + 16,
                              LargeBlockCache::kLargest + 1}) {
    void* p = AllocateBlock(n);
    ASSERT_NE(p, nullptr) << n;
    EXPECT_GE(AllocationSize(p), n);
    std::memset(p, 0x5A, n);
    ReleaseBlock(p, n);
  }
  ReleaseBlock(nullptr, 1 * kMiB);  // nothing

  // The same large request after a release: Windows gets the kept block back, which is what
  // spares it the page faults of fresh memory; elsewhere the C library decides.
  void* first = AllocateBlock(3 * kMiB);
  ASSERT_NE(first, nullptr);
  ReleaseBlock(first, 3 * kMiB);
  void* second = AllocateBlock(3 * kMiB - 100);
  ASSERT_NE(second, nullptr);
#ifdef _WIN32
  EXPECT_EQ(second, first);
#endif
  ReleaseBlock(second, 3 * kMiB - 100);
}

#ifdef _WIN32
// The program's operator new and sized delete are the system layer's: a string's buffer of
// some megabytes, freed, is the next one's (a size no other test here keeps a block of).
TEST(SystemBlocksTest, StringsReuseTheBufferOfTheStringBefore) {
  std::uintptr_t first_data = 0;  // only an address: the buffer is gone
  {
    std::string first(5 * kMiB, 'a');
    first_data = reinterpret_cast<std::uintptr_t>(first.data());
  }
  std::string second(5 * kMiB + 1000, 'b');
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second.data()), first_data);
}
#endif

}  // namespace
}  // namespace quillan::os
