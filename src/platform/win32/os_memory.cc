#include <emmintrin.h>
#include <malloc.h>

#include <cstdint>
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

std::size_t TextLength(const char* text) {
  // Aligned 16-byte loads from the block that holds the first byte on: an aligned load never
  // reaches into another page, so the bytes read beyond the terminator (or before the text)
  // are always readable; those before the text are masked off.
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  const std::uintptr_t offset = address & 15;
  const auto* block = reinterpret_cast<const __m128i*>(address - offset);
  const __m128i zero = _mm_setzero_si128();
  unsigned mask =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(block), zero)));
  mask >>= offset;
  if (mask != 0) return static_cast<std::size_t>(__builtin_ctz(mask));
  for (++block;; ++block) {
    mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(block), zero)));
    if (mask != 0) {
      return static_cast<std::size_t>(reinterpret_cast<const char*>(block) - text) +
             static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
}

}  // namespace quillan::os
