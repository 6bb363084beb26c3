#include "cli/io.h"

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

}  // namespace

bool StdIo::ReadInput(std::string& out) {
  out.clear();
  char buffer[65536];
  while (true) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

bool StdIo::WriteOutput(std::string_view bytes) { return WriteAll(STDOUT_FILENO, bytes); }

void StdIo::WriteError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

}  // namespace quillan::cli
