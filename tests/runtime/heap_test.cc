// The runtime heap and the value blocks: ownership counting, static ranges, reallocation of
// constants, allocation failures, and the byte layouts of texts, byte sets and arrays.
#include "runtime/heap.h"

#include <cstring>

#include "runtime/errors.h"
#include "runtime/library.h"
#include "runtime/runtime_fixture.h"
#include "runtime/service_table.h"
#include "runtime/values.h"

namespace quillan::runtime {
namespace {

using testing::Gbk;

class HeapTest : public testing::RuntimeTest {
 protected:
  // A constant pool of 16 bytes: the text "hello" at offset 8.
  alignas(8) char pool_[16] = {'x', 'x', 'x', 'x', 'x', 'x',  'x', 'x',
                               'h', 'e', 'l', 'l', 'o', '\0', 'A', 'B'};
};

// Allocate(0) still returns a counted block, and Reallocate(nullptr, 4) acts as a new allocation.
// Resizing a block keeps the count unchanged.
TEST_F(HeapTest, CountsLiveBlocksAcrossAllocateReallocateFree) {
  void* a = Allocate(10);
  void* b = Allocate(0);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(LiveBlocks(), 2);
  a = Reallocate(a, 1000);
  EXPECT_EQ(LiveBlocks(), 2);
  void* c = Reallocate(nullptr, 4);
  EXPECT_EQ(LiveBlocks(), 3);
  Free(a);
  Free(b);
  Free(c);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(HeapTest, FreeingNullOrAConstantDoesNothing) {
  // Pointers inside a static range are not heap blocks. Freeing one is ignored and leaves its
  // bytes intact.
  state_.heap.AddStaticRange(pool_, sizeof(pool_));
  Free(nullptr);
  Free(pool_ + 8);
  EXPECT_STREQ(pool_ + 8, "hello");
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(HeapTest, ReallocatingAConstantCopiesUpToTheEndOfItsRange) {
  state_.heap.AddStaticRange(pool_, sizeof(pool_));
  // Reallocating a constant makes a new heap block and copies the smaller of the new size and the
  // bytes left in its range: 16 - 8 = 8 here.
  char* copy = static_cast<char*>(Reallocate(pool_ + 8, 20));
  ASSERT_NE(copy, pool_ + 8);
  EXPECT_FALSE(state_.heap.InStaticRange(copy));
  // Eight bytes remain from the constant to the end of the pool: "hello\0AB".
  EXPECT_EQ(std::memcmp(copy, "hello\0AB", 8), 0);
  EXPECT_STREQ(pool_ + 8, "hello");
  EXPECT_EQ(LiveBlocks(), 1);
  Free(copy);
  // Shrinking copies only what fits.
  char* small = static_cast<char*>(Reallocate(pool_ + 8, 3));
  EXPECT_EQ(std::memcmp(small, "hel", 3), 0);
  Free(small);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(HeapTest, FailedAllocationIsARuntimeErrorWithTheByteCount) {
  // Any request above the limit fails: 101 is over 100, and the message gives that count.
  state_.heap.set_max_block(100);
  EXPECT_EQ(ExitCodeOf([] { Allocate(101); }), -1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Gbk("运行时出错!\r\n\r\n错误信息：分配 101 字节内存失败!\r\n"));
  EXPECT_EQ(boxes_[0].caption, Gbk("错误"));
  EXPECT_EQ(boxes_[0].style, 0x10u);
}

TEST_F(HeapTest, FailedReallocationKeepsTheBlockAndReports) {
  void* p = Allocate(8);
  state_.heap.set_max_block(100);
  // TryReallocate reports failure with null and leaves p valid, which is why p can still be freed
  // below.
  EXPECT_EQ(state_.heap.TryReallocate(p, 200), nullptr);
  EXPECT_EQ(ExitCodeOf([&] { Reallocate(p, 200); }), -1);
  EXPECT_EQ(boxes_.back().text, Gbk("运行时出错!\r\n\r\n错误信息：分配 200 字节内存失败!\r\n"));
  Free(p);
}

TEST_F(HeapTest, NegativeByteCountThroughTheServiceFails) {
  // A negative count is reported as it was given, -1.
  EXPECT_EQ(ExitCodeOf([] { Services().allocate(-1); }), -1);
  EXPECT_EQ(boxes_.back().text, Gbk("运行时出错!\r\n\r\n错误信息：分配 -1 字节内存失败!\r\n"));
}

TEST(HeapDeathTest, AllocationFailureEndsTheRealProcessWithMinusOne) {
  // The process's exit status of -1: POSIX systems keep its low eight bits, Windows all 32.
#ifdef _WIN32
  constexpr int kMinusOneStatus = -1;
#else
  // -1 kept to its low eight bits is 255.
  constexpr int kMinusOneStatus = 255;
#endif
  // Runs in a real child process with its own state, so the exit is not intercepted.
  EXPECT_EXIT(
      {
        RuntimeState state;
        state.heap.set_max_block(10);
        Allocate(11);
      },
      ::testing::ExitedWithCode(kMinusOneStatus), "");
}

TEST_F(HeapTest, CallbackAllocateReportsOrReturnsNullAsAsked) {
  state_.heap.set_max_block(100);
  // A non-zero third argument asks for null on failure instead of a report. A zero one makes
  // failure an error.
  EXPECT_EQ(RuntimeCallbackEntry(kRequestAllocate, 1000, 1), 0);
  EXPECT_TRUE(boxes_.empty());
  std::intptr_t p = RuntimeCallbackEntry(kRequestAllocate, 50, 0);
  ASSERT_NE(p, 0);
  EXPECT_EQ(LiveBlocks(), 1);
  RuntimeCallbackEntry(kRequestFree, p, 0);
  EXPECT_EQ(LiveBlocks(), 0);
  EXPECT_EQ(ExitCodeOf([] { RuntimeCallbackEntry(kRequestAllocate, 1000, 0); }), -1);
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(HeapTest, ValueBlocksHaveTheirLayouts) {
  // Empty texts and byte sets are never allocated: they are null.
  EXPECT_EQ(NewText(""), nullptr);
  EXPECT_EQ(NewBytes(std::string_view()), nullptr);
  EXPECT_EQ(NewZeroBytes(0), nullptr);

  char* text = NewText("abc");
  EXPECT_EQ(std::memcmp(text, "abc", 4), 0);

  auto* bytes = static_cast<std::uint8_t*>(NewBytes(std::string_view("\x01\x00\x02", 3)));
  // The layout is a 4-byte word of 1, a 4-byte length of 3, then the data.
  const std::uint8_t expected[] = {1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 2};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof(expected)), 0);
  EXPECT_EQ(BytesLength(bytes), 3u);
  EXPECT_EQ(BytesLength(nullptr), 0u);

  const std::uint32_t dims[] = {2, 3};
  auto* array = static_cast<std::uint8_t*>(NewArray(dims, 4));
  // The header is the dimension count, then each dimension, 4 bytes each. Elements begin at 4 + 2
  // * 4 = 12, and there are 2 * 3 = 6 of them.
  const std::uint8_t header[] = {2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  EXPECT_EQ(std::memcmp(array, header, sizeof(header)), 0);
  EXPECT_EQ(ArrayElementCount(array), 6u);
  EXPECT_EQ(ArrayElements(array), array + 12);

  Free(text);
  Free(bytes);
  Free(array);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(HeapTest, ArraySizesThatOverflowAreRefusedNotWrapped) {
  // 2^32 - 1 cubed elements cannot be counted in 64 bits: the array cannot be had, and a
  // block that claims such dimensions holds nothing.
  const std::uint32_t dims[] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  EXPECT_EQ(ExitCodeOf([&] { NewArray(dims, 1); }), -1);
  const std::uint32_t two_dims[] = {0x10000u, 0x10000u};
  // 0x10000 squared is 2^32 elements, and at 2^32 bytes each the size is 2^64, which does not fit
  // in 64 bits.
  EXPECT_EQ(ExitCodeOf([&] { NewArray(two_dims, 0x100000000ull); }), -1);

  alignas(4) std::uint32_t claimed[4] = {3, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  // A header claiming (2^32 - 1)^3 elements reads as 0 elements and 0 bytes.
  EXPECT_EQ(ArrayElementCount(claimed), 0u);
  EXPECT_EQ(ArrayByteSize(claimed, 8), 0u);
  alignas(4) std::uint32_t wide[3] = {2, 0x80000000u, 0x80000000u};
  // 2^31 * 2^31 = 2^62 elements still fits, but at 8 bytes each the size would be 2^65, so
  // ArrayByteSize gives 0.
  EXPECT_EQ(ArrayElementCount(wide), std::size_t{1} << 62);
  EXPECT_EQ(ArrayByteSize(wide, 8), 0u);
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(HeapTest, FreeArrayReleasesItsTexts) {
  void* array = NewArray1(3, sizeof(char*));
  SetArrayPointer(array, 0, NewText("a"));
  SetArrayPointer(array, 2, NewText("c"));
  // The array block plus the two texts. Element 1 is left unset.
  EXPECT_EQ(LiveBlocks(), 3);
  FreeArray(array, kTagText);
  EXPECT_EQ(LiveBlocks(), 0);
}

}  // namespace
}  // namespace quillan::runtime
