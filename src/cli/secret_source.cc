#include "cli/secret_source.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan::cli {

namespace {

void StripOneLineBreak(std::string& s) {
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
  char c;
  while (true) {
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    secret.mutable_value().push_back(c);
  }
  c = 0;
  if (is_terminal) tcsetattr(fd, TCSAFLUSH, &saved);
  close(fd);
  StripOneLineBreak(secret.mutable_value());
  if (!secret.value().empty() && secret.value().back() == '\r') secret.mutable_value().pop_back();
  SecretResult r;
  r.secret = std::move(secret);
  return r;
}

}  // namespace

Secret::Secret(Secret&& other) noexcept : value_(std::move(other.value_)) {
  SecureFill(other.value_.data(), 0, other.value_.size());
  other.value_.clear();
}

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    SecureFill(value_.data(), 0, value_.size());
    value_ = std::move(other.value_);
    SecureFill(other.value_.data(), 0, other.value_.size());
    other.value_.clear();
  }
  return *this;
}

Secret::~Secret() { SecureFill(value_.data(), 0, value_.capacity()); }

SecretResult ReadSecretFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read '" + path + "': " + std::strerror(errno));
  Secret secret(std::string(std::istreambuf_iterator<char>(in), {}));
  if (in.bad()) return Fail("cannot read '" + path + "'");
  StripOneLineBreak(secret.mutable_value());
  SecretResult r;
  r.secret = std::move(secret);
  return r;
}

SecretResult ReadPassword(const std::optional<std::string>& password_file) {
  if (password_file) return ReadSecretFile(*password_file);
  if (const char* env = std::getenv("QUILLAN_PASSWORD")) {
    SecretResult r;
    r.secret = Secret(env);
    return r;
  }
  return PromptOnTerminal();
}

}  // namespace quillan::cli
