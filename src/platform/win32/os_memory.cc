#include <malloc.h>

#include "platform/os/memory.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

void SecureZero(void* p, std::size_t n) {
  if (p != nullptr && n != 0) SecureZeroMemory(p, n);
}

std::size_t AllocationSize(void* p) { return p == nullptr ? 0 : _msize(p); }

}  // namespace quillan::os
