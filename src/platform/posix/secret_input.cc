#include "platform/os/secret_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/memory.h"

namespace quillan::os {

// Asks on /dev/tty with echo off, so that a password is neither shown nor taken from a pipe
// that was meant for the data.
PromptResult PromptWithoutEcho(std::string_view prompt, SecretSink& sink) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return PromptResult::kNoTerminal;
  termios saved{};
  const bool is_terminal = tcgetattr(fd, &saved) == 0;
  if (is_terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  [[maybe_unused]] const auto written = write(fd, prompt.data(), prompt.size());
  // One byte at a time, so that nothing after the line is taken from the terminal; a "\r"
  // before the "\n" (a terminal in raw mode, a file) is dropped with it.
  char c = 0;
  bool carriage_return = false;
  PromptResult result = PromptResult::kRead;
  while (true) {
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = PromptResult::kFailed;
    if (n <= 0 || c == '\n') break;
    if (carriage_return) sink.Append('\r');
    carriage_return = c == '\r';
    if (!carriage_return) sink.Append(c);
  }
  SecureZero(&c, sizeof(c));
  if (is_terminal) tcsetattr(fd, TCSAFLUSH, &saved);
  close(fd);
  return result;
}

bool ReadSecretEnvironment(const char* name, SecretSink& sink) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  for (const char* p = value; *p != '\0'; ++p) sink.Append(*p);
  return true;
}

}  // namespace quillan::os
