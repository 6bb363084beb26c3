#include "platform/os/memory.h"

#include <malloc.h>
#include <stdlib.h>
#include <string.h>

namespace quillan::os {

void SecureZero(void* p, std::size_t n) {
  // explicit_bzero is the C library's promise that the stores stay.
  if (p != nullptr && n != 0) explicit_bzero(p, n);
}

std::size_t AllocationSize(void* p) { return p == nullptr ? 0 : malloc_usable_size(p); }

// The C library keeps freed blocks in its heap already (its mmap threshold grows to the size
// of the blocks a program frees).
void* AllocateBlock(std::size_t n) { return malloc(n == 0 ? 1 : n); }

void ReleaseBlock(void* p, std::size_t) { free(p); }

std::size_t TextLength(const char* text) { return strlen(text); }

}  // namespace quillan::os
