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

// Runs one command line (without the program name) and returns the exit code.
int Run(const std::vector<std::string>& args, Io& io);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_RUN_H_
