// Standard input read twice: once to look at all of it, once to work on it. A command that
// must refuse an input without writing anything (a NUL byte at its very end, say) and still
// work in bounded memory reads it this way. Input that can go back (a regular file) is read
// again; any other (a pipe) is kept in an unnamed temporary file during the first reading.
#ifndef QUILLAN_CLI_REPLAYABLE_INPUT_H_
#define QUILLAN_CLI_REPLAYABLE_INPUT_H_

#include <cstddef>
#include <optional>

#include "cli/io.h"
#include "platform/os/temporary_file.h"

namespace quillan::cli {

class ReplayableInput {
 public:
  // Decides at once whether the input goes back or is copied.
  explicit ReplayableInput(Io& io);
  ReplayableInput(const ReplayableInput&) = delete;
  ReplayableInput& operator=(const ReplayableInput&) = delete;
  ~ReplayableInput() = default;

  // False when the input can neither go back nor be copied (no temporary file): the caller
  // then reads it whole.
  bool usable() const { return can_rewind_ || has_copy(); }
  // The next bytes of the current reading; n is 0 at the end. False when the input (or the
  // copy) cannot be read or the copy cannot be written.
  bool Read(char* buffer, std::size_t capacity, std::size_t& n);
  // Starts the second reading from the first byte. False when neither the input can go back
  // nor a copy could be kept.
  bool Replay();

 private:
  Io& io_;
  bool replaying_ = false;
  const bool can_rewind_;
  // The copy of an input that cannot go back; none or not open when it could not be made.
  std::optional<os::TemporaryFile> copy_;

  bool has_copy() const { return copy_ && copy_->is_open(); }
};

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_REPLAYABLE_INPUT_H_
