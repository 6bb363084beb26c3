// Where quillan-cli takes passwords and key texts from: a file, the environment or the
// terminal, never the command line (which other users can read in the process list).
#ifndef QUILLAN_CLI_SECRET_SOURCE_H_
#define QUILLAN_CLI_SECRET_SOURCE_H_

#include <optional>
#include <string>

#include "runtime/secure_memory.h"

namespace quillan::cli {

// A password or key text: every buffer that held it is wiped when it is let go of.
using Secret = runtime::SecretString;

struct SecretResult {
  std::optional<Secret> secret;
  std::string error;  // set when there is no secret
};

// The whole content of path with one trailing "\n" or "\r\n" removed.
SecretResult ReadSecretFile(const std::string& path);

// The password of encrypt/decrypt: password_file if given, else the environment variable
// QUILLAN_PASSWORD, else a prompt without echo on the terminal (the console on Windows).
// Fails when there is none of them.
SecretResult ReadPassword(const std::optional<std::string>& password_file);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_SECRET_SOURCE_H_
