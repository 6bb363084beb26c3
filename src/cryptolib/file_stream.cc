#include "cryptolib/file_stream.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quillan {

FileByteStream::~FileByteStream() {
  if (fd_ >= 0) close(fd_);
}

std::size_t FileByteStream::Read(std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = read(fd_, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < count) failed_ = true;
  return done;
}

std::size_t FileByteStream::Write(const std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = write(fd_, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < count) failed_ = true;
  return done;
}

std::uint64_t FileByteStream::Size() {
  struct stat st;
  if (fstat(fd_, &st) != 0) {
    failed_ = true;
    return 0;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

bool FileByteStream::SyncAndClose() {
  const bool synced = fsync(fd_) == 0;
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  return synced && closed;
}

}  // namespace quillan
