// The streams a quillan-cli run reads and writes, so that a test can run the program in
// process.
#ifndef QUILLAN_CLI_IO_H_
#define QUILLAN_CLI_IO_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace quillan::cli {

class Io {
 public:
  virtual ~Io() = default;
  // Standard input, read whole and byte-exact. False when it cannot be read.
  virtual bool ReadInput(std::string& out) = 0;
  // False when the bytes could not all be written.
  virtual bool WriteOutput(std::string_view bytes) = 0;
  virtual void WriteError(std::string_view text) = 0;
};

// The process's own standard streams.
class StdIo final : public Io {
 public:
  bool ReadInput(std::string& out) override;
  bool WriteOutput(std::string_view bytes) override;
  void WriteError(std::string_view text) override;
};

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_IO_H_
