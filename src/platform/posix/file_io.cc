/*
 * POSIX descriptor helpers: OpenForReading gives a close-on-exec descriptor that the read, write,
 * size, sync and close functions take, and failures come back as -1, false or an empty optional
 * rather than as exceptions.
 */
#include "platform/os/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillan::os {

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

std::int64_t ReadSome(int fd, void* buffer, std::size_t count) {
  ssize_t n;
  // Retries only when a signal interrupts the call; a short count is returned as it is, so callers
  // loop for the rest.
  do {
    n = read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  return n;
}

std::int64_t WriteSome(int fd, const void* buffer, std::size_t count) {
  ssize_t n;
  do {
    n = write(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool CloseFile(int fd) { return close(fd) == 0; }

bool SyncFile(int fd) { return fsync(fd) == 0; }

std::optional<std::uint64_t> FileSize(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool IsDirectory(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace quillan::os
