// The manual pages quillan-cli(1) and quillan(1) in roff with the man macros, made from the
// same table and texts as the programs' --help, so that the two never tell different stories.
#ifndef QUILLAN_CLI_MANUAL_PAGE_H_
#define QUILLAN_CLI_MANUAL_PAGE_H_

#include <string>
#include <string_view>

namespace quillan::cli {

std::string CliManualPage();
std::string ToolManualPage();

// Text as roff shows it literally: backslashes and hyphen-minus signs escaped (so that
// options typed from the page work), and a line that would start with a control character
// guarded.
std::string RoffText(std::string_view text);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_MANUAL_PAGE_H_
