/*
 * Wraps a file descriptor as a ByteStream. Read and Write repeat partial transfers until the count
 * is met or a call returns zero or less, and any shortfall sets the failed_ flag, which nothing
 * clears. SyncAndClose gives up the descriptor so the destructor skips it.
 */
#include "cryptolib/file_stream.h"

#include "platform/os/file_io.h"

namespace quillan {

FileByteStream::~FileByteStream() {
  if (fd_ >= 0) os::CloseFile(fd_);
}

std::size_t FileByteStream::Read(std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const std::int64_t n = os::ReadSome(fd_, buffer + done, count - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < count) failed_ = true;
  return done;
}

std::size_t FileByteStream::Write(const std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const std::int64_t n = os::WriteSome(fd_, buffer + done, count - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < count) failed_ = true;
  return done;
}

std::uint64_t FileByteStream::Size() {
  // An unknown size is reported as 0 with failed_ set.
  const std::optional<std::uint64_t> size = os::FileSize(fd_);
  if (!size) {
    failed_ = true;
    return 0;
  }
  return *size;
}

bool FileByteStream::SyncAndClose() {
  const bool synced = os::SyncFile(fd_);
  const bool closed = os::CloseFile(fd_);
  fd_ = -1;
  return synced && closed;
}

}  // namespace quillan
