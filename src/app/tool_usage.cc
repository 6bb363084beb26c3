/*
 * Builds the --help text: the synopsis, the description, then the options and exit codes as
 * two-column lists whose texts all start at one fixed column.
 */
#include "app/tool_usage.h"

#include <span>

namespace quillan::app {

namespace {

void AppendTerms(std::string& out, std::string_view title, std::span<const ToolTerm> terms,
                 std::size_t text_column) {
  out.append("\n").append(title).append(":\n");
  for (const ToolTerm& t : terms) {
    out.append("  ").append(t.term);
    // Pads after the two-space indent, so "-h, --help" (10 characters) with column 16 gets 4
    // spaces.
    out.append(text_column - 2 - t.term.size(), ' ').append(t.text).append("\n");
  }
}

}  // namespace

std::string ToolHelp() {
  std::string help = "usage: " + std::string(kToolSynopsis) + "\n\n";
  help.append(kToolDescription).append("\n");
  AppendTerms(help, "Options", kToolOptions, 16);
  AppendTerms(help, "Exit codes", kToolExitCodes, 5);
  return help;
}

}  // namespace quillan::app
