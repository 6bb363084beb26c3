// The bash completion of quillan-cli (for bash-completion's completions directory), made
// from the command table: commands, each command's options, and the values an option takes
// (algorithm and digest names, charsets, line break rules, file names).
#ifndef QUILLAN_CLI_BASH_COMPLETION_H_
#define QUILLAN_CLI_BASH_COMPLETION_H_

#include <string>

namespace quillan::cli {

// A bash script that defines the function _quillan_cli and registers it for quillan-cli.
std::string BashCompletion();

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_BASH_COMPLETION_H_
