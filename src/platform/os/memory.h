// Memory services that the C libraries name differently on each system.
#ifndef QUILLAN_PLATFORM_OS_MEMORY_H_
#define QUILLAN_PLATFORM_OS_MEMORY_H_

#include <cstddef>

namespace quillan::os {

// Zeroes n bytes at p with stores that the compiler may not drop, for memory that held a
// secret and is about to be released.
void SecureZero(void* p, std::size_t n);

// How many bytes the block p, from malloc or AllocateBlock, really holds (at least what was
// asked for).
std::size_t AllocationSize(void* p);

// A block of at least n bytes for the program's own allocations (operator new, the runtime's
// heap), or null when memory is out; a block of malloc's, which free and AllocationSize take.
// On Windows, whose heap hands freed blocks of more than a few dozen KiB back to the system,
// such blocks come from the ones freed before where one of about the size is kept (see
// large_block_cache.h); elsewhere this is malloc.
void* AllocateBlock(std::size_t n);

// Releases a block from AllocateBlock (or malloc) that was asked for n bytes, or holds n
// bytes: on Windows a large one is kept for a later AllocateBlock, as it is, so a block that
// held a secret is wiped first. Nothing for null.
void ReleaseBlock(void* p, std::size_t n);

// The length of a zero-terminated text, as strlen. Windows' C runtime as wine gives it reads
// a byte at a time (a megabyte in 0.7 ms, against 20 us for the C library of Linux), and the
// runtime measures every text it is handed; there it is done with 16-byte compares.
std::size_t TextLength(const char* text);

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_MEMORY_H_
