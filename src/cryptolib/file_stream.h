// FileByteStream: a ByteStream over a file descriptor (platform/os/file_io.h) for the file commands. A short
// read or write counts as a failure, which the commands check after streaming (the frame's
// stream loop itself does not look at the counts).
#ifndef QUILLAN_CRYPTOLIB_FILE_STREAM_H_
#define QUILLAN_CRYPTOLIB_FILE_STREAM_H_

#include <cstddef>
#include <cstdint>

#include "cryptolib/frame/byte_stream.h"

namespace quillan {

class FileByteStream final : public ByteStream {
 public:
  // Takes ownership of fd (closed on destruction; -1 for none).
  explicit FileByteStream(int fd) : fd_(fd) {}
  FileByteStream(const FileByteStream&) = delete;
  FileByteStream& operator=(const FileByteStream&) = delete;
  ~FileByteStream() override;

  std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
  std::size_t Write(const std::uint8_t* buffer, std::size_t count) override;
  std::uint64_t Size() override;

  bool is_open() const { return fd_ >= 0; }
  // True once a read or write delivered fewer bytes than asked for.
  bool failed() const { return failed_; }
  int fd() const { return fd_; }
  // Flushes to disk and closes; false if either fails.
  bool SyncAndClose();

 private:
  int fd_;
  bool failed_ = false;
};

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FILE_STREAM_H_
