// quillan-cli as a function of its arguments and streams; main() only hands it the process's.
#ifndef QUILLAN_CLI_RUN_H_
#define QUILLAN_CLI_RUN_H_

#include <string>
#include <vector>

#include "cli/io.h"

namespace quillan::cli {

// Exit codes of the command-line contract.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFalse = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotGbk = 3;
inline constexpr int kExitBadGbkOutput = 4;
// Failures outside the contract's cases, each with a message on standard error.
inline constexpr int kExitOutOfMemory = 5;
inline constexpr int kExitTooLarge = 6;        // a value over the runtime's 2 GiB block limit
inline constexpr int kExitNoConversion = 7;    // iconv cannot convert UTF-8 <-> CP936
inline constexpr int kExitInternalError = 8;

// Runs one command line (without the program name) and returns the exit code. Every failure
// ends in a message and one of the codes above; nothing escapes.
int Run(const std::vector<std::string>& args, Io& io) noexcept;

// main() of quillan-cli: the same for the process's own argument vector.
int Main(int argc, const char* const* argv, Io& io) noexcept;

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_RUN_H_
