#include "cli/replayable_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace quillan::cli {

namespace {

bool WriteAll(int fd, const char* bytes, std::size_t n) {
  while (n > 0) {
    const ssize_t written = write(fd, bytes, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

// A file with no name in the temporary directory, readable by this process alone (it may
// hold a ciphertext's plaintext-to-be, but never more than the input itself).
int OpenUnnamedTemporaryFile() {
  const char* directory = std::getenv("TMPDIR");
  std::string dir = directory != nullptr && *directory != '\0' ? directory : "/tmp";
  const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // File systems without O_TMPFILE: a named file, unlinked at once.
  std::string name = dir + "/quillan-cli.XXXXXX";
  const int named = mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) unlink(name.c_str());
  return named;
}

}  // namespace

ReplayableInput::ReplayableInput(Io& io) : io_(io), can_rewind_(io.CanRewindInput()) {
  if (!can_rewind_) copy_fd_ = OpenUnnamedTemporaryFile();
}

ReplayableInput::~ReplayableInput() {
  if (copy_fd_ >= 0) close(copy_fd_);
}

bool ReplayableInput::Read(char* buffer, std::size_t capacity, std::size_t& n) {
  if (replaying_ && !can_rewind_) {
    while (true) {
      const ssize_t got = read(copy_fd_, buffer, capacity);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      n = static_cast<std::size_t>(got);
      return true;
    }
  }
  if (!can_rewind_ && copy_fd_ < 0) return false;
  if (!io_.ReadSome(buffer, capacity, n)) return false;
  return replaying_ || can_rewind_ || WriteAll(copy_fd_, buffer, n);
}

bool ReplayableInput::Replay() {
  replaying_ = true;
  if (can_rewind_) return io_.RewindInput();
  return copy_fd_ >= 0 && lseek(copy_fd_, 0, SEEK_SET) == 0;
}

}  // namespace quillan::cli
