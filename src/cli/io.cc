#include "cli/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillan::cli {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The current offset of fd when it is a regular file, else -1.
off_t RegularFileOffset(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return lseek(fd, 0, SEEK_CUR);
}

}  // namespace

bool StdIo::ReadInput(std::string& out) {
  out.clear();
  char buffer[65536];
  while (true) {
    std::size_t n = 0;
    if (!ReadSome(buffer, sizeof(buffer), n)) return false;
    if (n == 0) return true;
    out.append(buffer, n);
  }
}

void StdIo::MarkInputStart() {
  if (input_started_) return;
  input_started_ = true;
  input_start_ = RegularFileOffset(STDIN_FILENO);
}

bool StdIo::ReadSome(char* buffer, std::size_t capacity, std::size_t& n) {
  MarkInputStart();
  while (true) {
    const ssize_t got = read(STDIN_FILENO, buffer, capacity);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    n = static_cast<std::size_t>(got);
    return true;
  }
}

bool StdIo::CanRewindInput() {
  MarkInputStart();
  return input_start_ >= 0;
}

bool StdIo::RewindInput() {
  MarkInputStart();
  return input_start_ >= 0 && lseek(STDIN_FILENO, input_start_, SEEK_SET) == input_start_;
}

bool StdIo::WriteOutput(std::string_view bytes) {
  if (!output_started_) {
    output_started_ = true;
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    // An appending file may receive other writers' bytes after ours: it is never cut.
    if (flags >= 0 && (flags & O_APPEND) == 0) output_start_ = RegularFileOffset(STDOUT_FILENO);
  }
  return WriteAll(STDOUT_FILENO, bytes);
}

void StdIo::DiscardOutput() {
  if (output_start_ < 0) return;
  if (ftruncate(STDOUT_FILENO, output_start_) == 0) lseek(STDOUT_FILENO, output_start_, SEEK_SET);
}

void StdIo::WriteError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

}  // namespace quillan::cli
