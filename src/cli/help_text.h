// quillan-cli's --help, laid out from the command table for a terminal of 80 columns.
#ifndef QUILLAN_CLI_HELP_TEXT_H_
#define QUILLAN_CLI_HELP_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillan::cli {

// The help of the program (command empty) or of one command.
std::string HelpText(std::string_view command);

// Appends the words of text (split at spaces, line breaks and tabs) in lines of at most
// kHelpWidth columns. The first word goes on at column (the output's current column, which
// the caller knows); every further line is indented by indent. Ends without a line break.
inline constexpr std::size_t kHelpWidth = 79;
void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_HELP_TEXT_H_
