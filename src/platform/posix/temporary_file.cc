/*
 * An anonymous scratch file for one process: the constructor opens a file with no name in a
 * directory, Write and Read move bytes and retry on interruption, Rewind goes back to offset 0 so
 * that what was written can be read back, and the destructor closes the descriptor.
 */
#include "platform/os/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace quillan::os {

namespace {

// handle_ holds the descriptor as an integer; this narrows it back for the POSIX calls.
int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A file with no name in the temporary directory, readable by this process alone.
int OpenUnnamedTemporaryFile() {
  const char* directory = std::getenv("TMPDIR");
  std::string dir = directory != nullptr && *directory != '\0' ? directory : "/tmp";
  // With O_TMPFILE the path names a directory, and the file is created unlinked inside it; 0600
  // limits it to the owner.
  const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // File systems without O_TMPFILE: a named file, unlinked at once.
  std::string name = dir + "/quillan.XXXXXX";
  const int named = mkostemp(name.data(), O_CLOEXEC);
  // Unlinking at once leaves the open descriptor as the only way to reach the data.
  if (named >= 0) unlink(name.c_str());
  return named;
}

}  // namespace

TemporaryFile::TemporaryFile() {
  const int fd = OpenUnnamedTemporaryFile();
  // On failure handle_ keeps its initial value.
  if (fd >= 0) handle_ = fd;
}

TemporaryFile::~TemporaryFile() {
  if (is_open()) close(Fd(handle_));
}

bool TemporaryFile::Write(const char* bytes, std::size_t n) {
  while (n > 0) {
    const ssize_t written = write(Fd(handle_), bytes, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

std::int64_t TemporaryFile::Read(char* buffer, std::size_t capacity) {
  while (true) {
    const ssize_t got = read(Fd(handle_), buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

bool TemporaryFile::Rewind() { return lseek(Fd(handle_), 0, SEEK_SET) == 0; }

}  // namespace quillan::os
