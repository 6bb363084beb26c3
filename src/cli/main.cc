#include <string>
#include <vector>

#include "cli/io.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  quillan::cli::StdIo io;
  return quillan::cli::Run(args, io);
}
