// Streams in memory, for running quillan-cli inside a test's own process.
#ifndef QUILLAN_TESTS_CLI_STRING_IO_H_
#define QUILLAN_TESTS_CLI_STRING_IO_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/io.h"

namespace quillan::cli::testing {

class StringIo final : public Io {
 public:
  explicit StringIo(std::string input = "") : input_(std::move(input)) {}

  bool ReadInput(std::string& out) override {
    out = input_.substr(position_);
    position_ = input_.size();
    return true;
  }
  bool ReadSome(char* buffer, std::size_t capacity, std::size_t& n) override {
    if (fail_read_at != std::string::npos && position_ >= fail_read_at) return false;
    n = std::min({capacity, read_piece, input_.size() - position_});
    input_.copy(buffer, n, position_);
    position_ += n;
    return true;
  }
  bool CanRewindInput() override { return rewindable; }
  bool RewindInput() override {
    if (!rewindable) return false;
    position_ = 0;
    return true;
  }
  bool WriteOutput(std::string_view bytes) override {
    if (out.size() + bytes.size() > output_room) return false;
    out.append(bytes);
    return true;
  }
  void DiscardOutput() override {
    out.clear();
    discarded = true;
  }
  void WriteError(std::string_view text) override { err.append(text); }

  // Reads from the input give at most this many bytes, as a pipe may.
  std::size_t read_piece = std::string::npos;
  // Whether the input can go back, as a regular file can.
  bool rewindable = true;
  // Writes that would take the output past this many bytes fail.
  std::size_t output_room = std::string::npos;
  // Reads fail once this much input has been read.
  std::size_t fail_read_at = std::string::npos;

  std::string out;
  std::string err;
  bool discarded = false;

 private:
  std::string input_;
  std::size_t position_ = 0;
};

}  // namespace quillan::cli::testing

#endif  // QUILLAN_TESTS_CLI_STRING_IO_H_
