// The runtime heap: every text, byte set and array that crosses a command or service
// boundary is one of its blocks. It counts live blocks so that tests can show that an
// operation freed every block it made, and it knows the static ranges (the constant pool)
// whose memory is never freed or resized. Every block it frees is wiped first (see
// secure_memory.h): blocks carry passwords, keys and digests of passwords.
#ifndef QUILLAN_RUNTIME_HEAP_H_
#define QUILLAN_RUNTIME_HEAP_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillan::runtime {

class Heap {
 public:
  // Blocks are limited to what a 32-bit byte count can name.
  static constexpr std::size_t kDefaultMaxBlock = 0x7FFFFFFF;

  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // A new block of n bytes (not zeroed), or null when it cannot be had.
  void* TryAllocate(std::size_t n);
  // Grows or shrinks a heap block (null allocates): a new block with the old contents, the
  // old one freed. Null when it cannot; p then stays valid. A block inside a static range is
  // copied (up to the end of its range) and left alone.
  void* TryReallocate(void* p, std::size_t n);
  // Wipes and releases a block; nothing for null or a pointer inside a static range.
  void Free(void* p);

  void AddStaticRange(const void* begin, std::size_t size);
  void ClearStaticRanges();
  bool InStaticRange(const void* p) const;
  // Bytes from p to the end of the static range holding p; 0 when p is in none.
  std::size_t StaticBytesFrom(const void* p) const;

  // Blocks allocated and not yet freed.
  std::int64_t LiveBlocks() const { return live_blocks_.load(); }
  // Larger requests fail; tests lower it to provoke allocation failures.
  void set_max_block(std::size_t n) { max_block_ = n; }

  // The last request that could not be had: its size, whether it was refused for being
  // over the block limit rather than for want of memory, and how many requests have been
  // refused so far (so that a caller can tell whether one was refused while it watched).
  struct Refusal {
    std::size_t size = 0;
    bool over_limit = false;
    std::uint64_t count = 0;
  };
  Refusal LastRefusal() const;

 private:
  struct Range {
    std::uintptr_t begin;
    std::uintptr_t end;
  };
  const Range* FindRange(const void* p) const;
  void NoteRefusal(std::size_t n, bool over_limit);

  std::atomic<std::int64_t> live_blocks_{0};
  std::atomic<std::size_t> last_refused_size_{0};
  std::atomic<bool> last_refusal_over_limit_{false};
  std::atomic<std::uint64_t> refusals_{0};
  std::size_t max_block_ = kDefaultMaxBlock;
  std::vector<Range> static_ranges_;
};

// The services on the running runtime's heap. Allocate and Reallocate report a failure as
// the runtime error "分配 %d 字节内存失败!" (which ends the process); AllocateQuietly returns
// null instead.
void* Allocate(std::size_t n);
void* AllocateQuietly(std::size_t n);
void* Reallocate(void* p, std::size_t n);
void Free(void* p);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_HEAP_H_
