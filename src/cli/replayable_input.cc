/*
 * Read takes bytes from the input, and on the first reading of an input that cannot go back it
 * also writes them to the copy. After Replay, it reads the copy instead, or the rewound input.
 */
#include "cli/replayable_input.h"

namespace quillan::cli {

ReplayableInput::ReplayableInput(Io& io) : io_(io), can_rewind_(io.CanRewindInput()) {
  if (!can_rewind_) copy_.emplace();
}

bool ReplayableInput::Read(char* buffer, std::size_t capacity, std::size_t& n) {
  if (replaying_ && !can_rewind_) {
    if (!has_copy()) return false;
    const std::int64_t got = copy_->Read(buffer, capacity);
    if (got < 0) return false;
    n = static_cast<std::size_t>(got);
    return true;
  }
  if (!can_rewind_ && !has_copy()) return false;
  if (!io_.ReadSome(buffer, capacity, n)) return false;
  return replaying_ || can_rewind_ || copy_->Write(buffer, n);
}

bool ReplayableInput::Replay() {
  replaying_ = true;
  if (can_rewind_) return io_.RewindInput();
  return has_copy() && copy_->Rewind();
}

}  // namespace quillan::cli
