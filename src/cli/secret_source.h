// Where quillan-cli takes passwords and key texts from: a file, the environment or the
// terminal, never the command line (which other users can read in the process list).
#ifndef QUILLAN_CLI_SECRET_SOURCE_H_
#define QUILLAN_CLI_SECRET_SOURCE_H_

#include <optional>
#include <string>

namespace quillan::cli {

// A text that is wiped when it goes out of scope.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  ~Secret();

  const std::string& value() const { return value_; }
  std::string& mutable_value() { return value_; }

 private:
  std::string value_;
};

struct SecretResult {
  std::optional<Secret> secret;
  std::string error;  // set when there is no secret
};

// The whole content of path with one trailing "\n" or "\r\n" removed.
SecretResult ReadSecretFile(const std::string& path);

// The password of encrypt/decrypt: password_file if given, else the environment variable
// QUILLAN_PASSWORD, else a prompt without echo on the controlling terminal. Fails when there
// is none of them.
SecretResult ReadPassword(const std::optional<std::string>& password_file);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_SECRET_SOURCE_H_
