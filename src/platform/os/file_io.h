// Files as descriptors of the C library, for the crypto library's file commands: the same
// calls on every system, binary on Windows, and never inherited by a child process.
#ifndef QUILLAN_PLATFORM_OS_FILE_IO_H_
#define QUILLAN_PLATFORM_OS_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillan::os {

// A descriptor for reading the file at path (see os/paths.h for the path's form), or -1.
int OpenForReading(const std::string& path);

// Up to count bytes; 0 at the end of the file, -1 on an error. An interrupted call is retried.
std::int64_t ReadSome(int fd, void* buffer, std::size_t count);
// Up to count bytes; -1 on an error. An interrupted call is retried.
std::int64_t WriteSome(int fd, const void* buffer, std::size_t count);

bool CloseFile(int fd);
// Flushes what was written to the disk.
bool SyncFile(int fd);
// The size of the open file, as the system records it.
std::optional<std::uint64_t> FileSize(int fd);
bool IsDirectory(int fd);

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_FILE_IO_H_
