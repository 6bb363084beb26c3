#include <malloc.h>

#include <cstdlib>

#include "platform/os/large_block_cache.h"
#include "platform/os/memory.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

namespace {

// The large blocks freed and kept, for every thread; constant-initialized, so that operator
// new may use it before any constructor has run.
SRWLOCK cache_lock = SRWLOCK_INIT;
constinit LargeBlockCache cache;

}  // namespace

void SecureZero(void* p, std::size_t n) {
  if (p != nullptr && n != 0) SecureZeroMemory(p, n);
}

std::size_t AllocationSize(void* p) { return p == nullptr ? 0 : _msize(p); }

void* AllocateBlock(std::size_t n) {
  if (!LargeBlockCache::Cached(n)) return std::malloc(n == 0 ? 1 : n);
  const std::size_t capacity = LargeBlockCache::Capacity(n);
  AcquireSRWLockExclusive(&cache_lock);
  void* p = cache.Take(capacity);
  ReleaseSRWLockExclusive(&cache_lock);
  return p != nullptr ? p : std::malloc(capacity);
}

void ReleaseBlock(void* p, std::size_t n) {
  if (p == nullptr) return;
  if (!LargeBlockCache::Cached(n)) {
    std::free(p);
    return;
  }
  const std::size_t size = _msize(p);
  // Blocks pushed out of the cache go back to the system after the lock is given up: that
  // takes a while.
  void* pushed_out[LargeBlockCache::kSlots + 1];
  int count = 0;
  AcquireSRWLockExclusive(&cache_lock);
  cache.Keep(p, size, [&](void* block) { pushed_out[count++] = block; });
  ReleaseSRWLockExclusive(&cache_lock);
  for (int i = 0; i < count; ++i) std::free(pushed_out[i]);
}

}  // namespace quillan::os
