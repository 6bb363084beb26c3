// Writes what the Debian package and `cmake --install` carry beside the programs, made from
// quillan-cli's command table and the tool's usage texts: the manual pages quillan-cli.1 and
// quillan.1, and the bash completion quillan-cli.bash-completion.
//   cli_docs OUTPUT_DIRECTORY
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/bash_completion.h"
#include "cli/manual_page.h"

namespace {

bool WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "cli_docs: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cli_docs OUTPUT_DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool written = WriteFile(dir + "/quillan-cli.1", quillan::cli::CliManualPage()) &&
                       WriteFile(dir + "/quillan.1", quillan::cli::ToolManualPage()) &&
                       WriteFile(dir + "/quillan-cli.bash-completion",
                                 quillan::cli::BashCompletion());
  return written ? 0 : 1;
}
