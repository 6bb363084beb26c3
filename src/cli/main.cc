// quillan-cli's entry point: the process's arguments and standard streams, in binary mode.
// Windows hands the command line over in UTF-16; it is passed on in UTF-8, the bytes a Linux
// terminal gives, so that both systems run the same command line alike.
#include <string>
#include <vector>

#include "cli/io.h"
#include "cli/run.h"
#include "platform/os/console_text.h"
#include "platform/os/standard_streams.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  quillan::os::UseBinaryStandardStreams();
  std::vector<std::string> arguments(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    std::string& argument = arguments[static_cast<std::size_t>(i)];
    auto put = [&argument](char byte) { argument.push_back(byte); };
    quillan::os::Utf16ToUtf8 decoder;
    decoder.Feed(argv[i], std::wstring_view(argv[i]).size(), put);
    decoder.Finish(put);
  }
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  quillan::cli::StdIo io;
  return quillan::cli::Main(argc, pointers.data(), io);
}
#else
int main(int argc, char** argv) {
  quillan::os::UseBinaryStandardStreams();
  quillan::cli::StdIo io;
  return quillan::cli::Main(argc, argv, io);
}
#endif
