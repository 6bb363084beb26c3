// What quillan, the desktop tool, says about itself on the command line. Its --help and its
// manual page quillan(1) are both made from these texts.
#ifndef QUILLAN_APP_TOOL_USAGE_H_
#define QUILLAN_APP_TOOL_USAGE_H_

#include <string>
#include <string_view>

namespace quillan::app {

struct ToolTerm {
  std::string_view term;
  std::string_view text;  // one line
};

inline constexpr std::string_view kToolPurpose = "encrypt and decrypt texts with a password";
inline constexpr std::string_view kToolSynopsis = "quillan [--help | --version]";
// Paragraphs ("\n\n" between them), their lines broken for a terminal of 80 columns.
inline constexpr std::string_view kToolDescription =
    "Opens the Quillan window: pick a cipher in the list, type a password and a\n"
    "text, and encrypt or decrypt it with the toolbar's buttons. The results are\n"
    "texts to copy and paste: a list of numbers, or in the strengthened mode a text\n"
    "of letters and digits.\n\n"
    "Texts made in the window decrypt with quillan-cli and the other way round. For\n"
    "scripts and terminals without a display there is quillan-cli (see its --help).";
inline constexpr ToolTerm kToolOptions[] = {
    {"-h, --help", "Print this help and end."},
    {"--version", "Print the version and end."},
};
inline constexpr ToolTerm kToolExitCodes[] = {
    {"0", "The window was closed."},
    {"1", "There is no display to open the window on."},
    {"2", "An unknown argument."},
};

// All of it, as `quillan --help` prints it.
std::string ToolHelp();

}  // namespace quillan::app

#endif  // QUILLAN_APP_TOOL_USAGE_H_
