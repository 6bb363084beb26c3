// The streams a quillan-cli run reads and writes, so that a test can run the program in
// process.
#ifndef QUILLAN_CLI_IO_H_
#define QUILLAN_CLI_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillan::cli {

class Io {
 public:
  virtual ~Io() = default;
  // Standard input, read whole and byte-exact. False when it cannot be read.
  virtual bool ReadInput(std::string& out) = 0;
  // The next bytes of standard input, at most capacity of them; n is 0 at its end. False when
  // it cannot be read.
  virtual bool ReadSome(char* buffer, std::size_t capacity, std::size_t& n) = 0;
  // Whether standard input can go back to where it was when first asked or read (a regular
  // file can, a pipe cannot), so that a command can look at the whole input before it writes
  // anything; the caller of one that cannot keeps its own copy.
  virtual bool CanRewindInput() = 0;
  // Goes back there; false when it cannot.
  virtual bool RewindInput() = 0;
  // False when the bytes could not all be written.
  virtual bool WriteOutput(std::string_view bytes) = 0;
  // Takes back what this run wrote, where the output can be cut (a regular file): a command
  // that fails half-way leaves no partial result that could pass for a whole one.
  virtual void DiscardOutput() = 0;
  virtual void WriteError(std::string_view text) = 0;
};

// The process's own standard streams (see platform/os/standard_streams.h: binary everywhere,
// Unicode text on a Windows console).
class StdIo final : public Io {
 public:
  bool ReadInput(std::string& out) override;
  bool ReadSome(char* buffer, std::size_t capacity, std::size_t& n) override;
  bool CanRewindInput() override;
  bool RewindInput() override;
  bool WriteOutput(std::string_view bytes) override;
  void DiscardOutput() override;
  void WriteError(std::string_view text) override;

 private:
  // Where standard input started, when it is a regular file (-1: not known or not seekable).
  std::int64_t input_start_ = -1;
  bool input_started_ = false;

  void MarkInputStart();
  // Where this run's output started in a regular, non-appending file (-1: not cuttable).
  std::int64_t output_start_ = -1;
  bool output_started_ = false;
};

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_IO_H_
