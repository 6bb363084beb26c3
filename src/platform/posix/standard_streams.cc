/*
 * Direct access to stdin, stdout and stderr through descriptors 0, 1 and 2: reads retry on
 * interruption, writes loop until every byte is out, and the offset, seek and truncate helpers let
 * a caller treat a redirected regular file as something it can seek. POSIX streams do no line-end
 * translation, so UseBinaryStandardStreams has nothing to do.
 */
#include "platform/os/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillan::os {

namespace {

int Descriptor(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput:
      return STDIN_FILENO;
    case StandardStream::kOutput:
      return STDOUT_FILENO;
    case StandardStream::kError:
      return STDERR_FILENO;
  }
  // Reached only for a value outside the enum; -1 makes the calls that use it fail.
  return -1;
}

}  // namespace

void UseBinaryStandardStreams() {}

bool IsTerminal(StandardStream stream) { return isatty(Descriptor(stream)) == 1; }

std::int64_t ReadStandardInput(char* buffer, std::size_t capacity) {
  while (true) {
    const ssize_t got = read(STDIN_FILENO, buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

bool WriteStandardStream(StandardStream stream, std::string_view bytes) {
  const int fd = Descriptor(stream);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A partial write shrinks the view: for 10 bytes with 4 written, 6 are left for the next pass.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::int64_t RegularFileOffset(StandardStream stream) {
  const int fd = Descriptor(stream);
  struct stat st;
  // Pipes and terminals give -1, so callers do not try to seek them.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return lseek(fd, 0, SEEK_CUR);
}

bool SeekStandardStream(StandardStream stream, std::int64_t offset) {
  return lseek(Descriptor(stream), static_cast<off_t>(offset), SEEK_SET) == offset;
}

bool AppendsToEnd(StandardStream stream) {
  const int flags = fcntl(Descriptor(stream), F_GETFL);
  return flags >= 0 && (flags & O_APPEND) != 0;
}

bool TruncateStandardStream(StandardStream stream, std::int64_t length) {
  const int fd = Descriptor(stream);
  return ftruncate(fd, static_cast<off_t>(length)) == 0 &&
         lseek(fd, static_cast<off_t>(length), SEEK_SET) == length;
}

}  // namespace quillan::os
