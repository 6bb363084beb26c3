// Streams in memory, for running quillan-cli inside a test's own process.
#ifndef QUILLAN_TESTS_CLI_STRING_IO_H_
#define QUILLAN_TESTS_CLI_STRING_IO_H_

#include <string>
#include <string_view>

#include "cli/io.h"

namespace quillan::cli::testing {

class StringIo final : public Io {
 public:
  explicit StringIo(std::string input = "") : input_(std::move(input)) {}
  bool ReadInput(std::string& out) override {
    out = input_;
    return true;
  }
  bool WriteOutput(std::string_view bytes) override {
    out.append(bytes);
    return true;
  }
  void WriteError(std::string_view text) override { err.append(text); }

  std::string out;
  std::string err;

 private:
  std::string input_;
};

}  // namespace quillan::cli::testing

#endif  // QUILLAN_TESTS_CLI_STRING_IO_H_
