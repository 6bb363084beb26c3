#include "cli/secret_source.h"

#include <cerrno>
#include <cstring>

#include "platform/os/file_io.h"
#include "platform/os/secret_input.h"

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

// Collects what the system hands over straight into a secret's own buffer.
class SecretCollector final : public os::SecretSink {
 public:
  SecretCollector() { secret_.reserve(kFirstRoom); }
  void Append(char byte) override { secret_.push_back(byte); }
  Secret& secret() { return secret_; }

 private:
  Secret secret_;
};

}  // namespace

SecretResult ReadSecretFile(const std::string& path) {
  const int fd = os::OpenForReading(path);
  if (fd < 0) return Fail("cannot read '" + path + "': " + std::strerror(errno));
  // Read straight into the secret's own buffer: no stream buffer keeps a copy.
  Secret secret;
  secret.reserve(kFirstRoom);
  for (;;) {
    if (secret.size() == secret.capacity()) secret.reserve(2 * secret.capacity());
    const std::size_t used = secret.size();
    secret.resize(secret.capacity());
    const std::int64_t n = os::ReadSome(fd, secret.data() + used, secret.size() - used);
    const int error = errno;
    secret.resize(used + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0) {
      os::CloseFile(fd);
      return Fail("cannot read '" + path + "': " + std::strerror(error));
    }
    if (n == 0) break;
  }
  os::CloseFile(fd);
  StripOneLineBreak(secret);
  return Found(std::move(secret));
}

SecretResult ReadPassword(const std::optional<std::string>& password_file) {
  if (password_file) return ReadSecretFile(*password_file);
  SecretCollector collected;
  if (os::ReadSecretEnvironment("QUILLAN_PASSWORD", collected)) {
    return Found(std::move(collected.secret()));
  }
  // Asked on the terminal itself, so that a password is neither shown nor taken from a pipe
  // that was meant for the data.
  switch (os::PromptWithoutEcho("Password: ", collected)) {
    case os::PromptResult::kRead:
      return Found(std::move(collected.secret()));
    case os::PromptResult::kNoTerminal:
      return Fail(
          "no password: give --password-file FILE or set QUILLAN_PASSWORD "
          "(there is no terminal to ask on)");
    case os::PromptResult::kFailed:
      break;
  }
  return Fail("no password: the terminal could not be read");
}

}  // namespace quillan::cli
