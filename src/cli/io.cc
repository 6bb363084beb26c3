/*
 * Implements Io on the process's standard streams through the os layer. The first time input or
 * output is touched, it remembers where that stream started in a file, so that input can be read
 * again from there and this run's output cut back to there.
 */
#include "cli/io.h"

#include "platform/os/standard_streams.h"

namespace quillan::cli {

using os::StandardStream;

bool StdIo::ReadInput(std::string& out) {
  out.clear();
  // Reads in 64 KiB pieces until ReadSome reports 0 bytes; a read failure returns false and leaves
  // what was read so far in out.
  char buffer[65536];
  while (true) {
    std::size_t n = 0;
    if (!ReadSome(buffer, sizeof(buffer), n)) return false;
    if (n == 0) return true;
    out.append(buffer, n);
  }
}

void StdIo::MarkInputStart() {
  // The offset is recorded only once, before the first read, so RewindInput returns to where this
  // run's input began, not to the file's start; a negative offset leaves rewinding off.
  if (input_started_) return;
  input_started_ = true;
  input_start_ = os::RegularFileOffset(StandardStream::kInput);
}

bool StdIo::ReadSome(char* buffer, std::size_t capacity, std::size_t& n) {
  MarkInputStart();
  const std::int64_t got = os::ReadStandardInput(buffer, capacity);
  if (got < 0) return false;
  n = static_cast<std::size_t>(got);
  return true;
}

bool StdIo::CanRewindInput() {
  MarkInputStart();
  return input_start_ >= 0;
}

bool StdIo::RewindInput() {
  MarkInputStart();
  return input_start_ >= 0 && os::SeekStandardStream(StandardStream::kInput, input_start_);
}

bool StdIo::WriteOutput(std::string_view bytes) {
  if (!output_started_) {
    output_started_ = true;
    // An appending file may receive other writers' bytes after ours: it is never cut.
    if (!os::AppendsToEnd(StandardStream::kOutput)) {
      output_start_ = os::RegularFileOffset(StandardStream::kOutput);
    }
  }
  return os::WriteStandardStream(StandardStream::kOutput, bytes);
}

void StdIo::DiscardOutput() {
  // Nothing is cut when no start was recorded: nothing has been written yet, the file appends, or
  // the output is not a regular file.
  if (output_start_ >= 0) os::TruncateStandardStream(StandardStream::kOutput, output_start_);
}

void StdIo::WriteError(std::string_view text) {
  os::WriteStandardStream(StandardStream::kError, text);
}

}  // namespace quillan::cli
