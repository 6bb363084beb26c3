// Memory services that the C libraries name differently on each system.
#ifndef QUILLAN_PLATFORM_OS_MEMORY_H_
#define QUILLAN_PLATFORM_OS_MEMORY_H_

#include <cstddef>

namespace quillan::os {

// Zeroes n bytes at p with stores that the compiler may not drop, for memory that held a
// secret and is about to be released.
void SecureZero(void* p, std::size_t n);

// How many bytes the block p, from malloc, really holds (at least what was asked for).
std::size_t AllocationSize(void* p);

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_MEMORY_H_
