#include "cli/io.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  quillan::cli::StdIo io;
  return quillan::cli::Main(argc, argv, io);
}
