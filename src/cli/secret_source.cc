#include "cli/secret_source.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillan::cli {

namespace {

// Room for a password of ordinary length before the buffer has to grow (growing is safe, as
// the old buffer is wiped, but needless).
constexpr std::size_t kFirstRoom = 256;

void StripOneLineBreak(Secret& s) {
  if (!s.empty() && s.back() == '\n') {
    s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
  }
}

SecretResult Fail(std::string error) {
  SecretResult r;
  r.error = std::move(error);
  return r;
}

SecretResult Found(Secret secret) {
  SecretResult r;
  r.secret = std::move(secret);
  return r;
}

// Asks on /dev/tty with echo off, so that a password is neither shown nor taken from a pipe
// that was meant for the data.
SecretResult PromptOnTerminal() {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return Fail(
        "no password: give --password-file FILE or set QUILLAN_PASSWORD "
        "(there is no terminal to ask on)");
  }
  termios saved{};
  const bool is_terminal = tcgetattr(fd, &saved) == 0;
  if (is_terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  static const char kPrompt[] = "Password: ";
  [[maybe_unused]] const auto written = write(fd, kPrompt, sizeof(kPrompt) - 1);
  Secret secret;
  secret.reserve(kFirstRoom);
  char c;
  while (true) {
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    secret.push_back(c);
  }
  runtime::WipeMemory(&c, sizeof(c));
  if (is_terminal) tcsetattr(fd, TCSAFLUSH, &saved);
  close(fd);
  if (!secret.empty() && secret.back() == '\r') secret.pop_back();
  return Found(std::move(secret));
}

}  // namespace

SecretResult ReadSecretFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("cannot read '" + path + "': " + std::strerror(errno));
  // Read straight into the secret's own buffer: no stream buffer keeps a copy.
  Secret secret;
  secret.reserve(kFirstRoom);
  for (;;) {
    if (secret.size() == secret.capacity()) secret.reserve(2 * secret.capacity());
    const std::size_t used = secret.size();
    secret.resize(secret.capacity());
    const ssize_t n = read(fd, secret.data() + used, secret.size() - used);
    const int error = errno;
    secret.resize(used + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0 && error == EINTR) continue;
    if (n < 0) {
      close(fd);
      return Fail("cannot read '" + path + "': " + std::strerror(error));
    }
    if (n == 0) break;
  }
  close(fd);
  StripOneLineBreak(secret);
  return Found(std::move(secret));
}

SecretResult ReadPassword(const std::optional<std::string>& password_file) {
  if (password_file) return ReadSecretFile(*password_file);
  if (const char* env = std::getenv("QUILLAN_PASSWORD")) return Found(Secret(env));
  return PromptOnTerminal();
}

}  // namespace quillan::cli
