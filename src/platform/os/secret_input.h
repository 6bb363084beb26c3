// Where a program gets a secret from the user without the command line: a prompt on the
// terminal without echo, or an environment variable. The secret is handed over byte by byte
// to a sink that keeps it in wiped memory; the buffers used on the way are wiped too.
// Texts are UTF-8 on Windows (converted from the console's and the environment's UTF-16),
// the terminal's or environment's own bytes elsewhere.
#ifndef QUILLAN_PLATFORM_OS_SECRET_INPUT_H_
#define QUILLAN_PLATFORM_OS_SECRET_INPUT_H_

#include <string_view>

namespace quillan::os {

class SecretSink {
 public:
  virtual void Append(char byte) = 0;

 protected:
  ~SecretSink() = default;
};

enum class PromptResult {
  kRead,        // a line was read (perhaps empty)
  kNoTerminal,  // the process has no terminal (console) to ask on
  kFailed,      // the terminal could not be read
};

// Shows prompt on the process's terminal (the controlling terminal; on Windows the console,
// even when standard input and output go elsewhere) and reads one line from it with echo off.
// The line goes to sink without its line break.
PromptResult PromptWithoutEcho(std::string_view prompt, SecretSink& sink);

// The value of the environment variable name into sink; false when it is not set.
bool ReadSecretEnvironment(const char* name, SecretSink& sink);

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_SECRET_INPUT_H_
