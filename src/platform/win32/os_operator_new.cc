// The C++ allocation functions of the Windows programs, on the system layer's blocks
// (os::AllocateBlock and os::ReleaseBlock), so that the large buffers that strings and
// vectors make and free call after call are kept for reuse rather than handed back to the
// system and faulted in again page by page. They replace the C++ library's for the whole
// program. Containers free their blocks with the size they asked for, which is what lets a
// freed block be kept; a release without a size (delete[] of a plain array, for one) goes
// straight to free. The aligned forms stay the C++ library's.
#include <cstdlib>
#include <new>

#include "platform/os/memory.h"

namespace {

void* AllocateOrThrow(std::size_t n) {
  for (;;) {
    if (void* p = quillan::os::AllocateBlock(n)) return p;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t n) noexcept {
  try {
    return AllocateOrThrow(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t n) noexcept { quillan::os::ReleaseBlock(p, n); }
void operator delete[](void* p, std::size_t n) noexcept { quillan::os::ReleaseBlock(p, n); }
