/*
 * Finds caret, word and line boundaries in GBK text for EditBuffer. Each search starts from
 * LineStart, a known character start, and walks forward with GbkCharLength or back with
 * GbkCharStartAtOrBefore. In a multi-line buffer each "\r\n" is one step that is never split; in a
 * single-line one the whole text is one line and those bytes are ordinary.
 */
#include "platform/controls/edit_buffer.h"

#include <utility>
#include <vector>

#include "platform/controls/gbk_characters.h"

namespace quillan::platform::controls {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// What separates words. None of these bytes can be the second byte of a double-byte character.
bool IsSpace(char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

}  // namespace

std::string_view EditBuffer::selected_text() const {
  return std::string_view(text_).substr(selection_start(), selection_end() - selection_start());
}

void EditBuffer::SetText(std::string text) {
  text_ = std::move(text);
  anchor_ = 0;
  caret_ = 0;
}

void EditBuffer::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = Snap(anchor);
  caret_ = Snap(caret);
}

std::string EditBuffer::ReplaceSelection(std::string_view insert) {
  std::size_t start = selection_start();
  std::size_t length = selection_end() - start;
  std::string removed = text_.substr(start, length);
  text_.replace(start, length, insert);
  // Inserted bytes may join a neighbouring byte into one character; the caret then stays
  // before that character.
  caret_ = anchor_ = Snap(start + insert.size());
  return removed;
}

// Only a multi-line buffer has line breaks, and a "\r" in the last byte starts none.
bool EditBuffer::IsLineBreakAt(std::size_t position) const {
  return multi_line_ && position + 1 < text_.size() && text_[position] == '\r' &&
         text_[position + 1] == '\n';
}

std::size_t EditBuffer::Snap(std::size_t position) const {
  position = std::min(position, text_.size());
  // A position between "\r" and "\n" moves back before the break: in "ab\r\n", 3 becomes 2.
  if (multi_line_ && position > 0 && IsLineBreakAt(position - 1)) --position;
  return GbkCharStartAtOrBefore(text_, LineStart(position), position);
}

std::size_t EditBuffer::CharBefore(std::size_t position) const {
  if (position == 0) return 0;
  // A whole "\r\n" is one step back.
  if (position >= 2 && IsLineBreakAt(position - 2)) return position - 2;
  return GbkCharStartAtOrBefore(text_, LineStart(position), position - 1);
}

std::size_t EditBuffer::CharAfter(std::size_t position) const {
  if (position >= text_.size()) return text_.size();
  if (IsLineBreakAt(position)) return position + 2;
  return position + GbkCharLength(text_, position);
}

std::size_t EditBuffer::LineStart(std::size_t position) const {
  if (!multi_line_ || position < 2) return 0;
  // Searching from position - 2 still finds a break that ends exactly at position. Example: in
  // "ab\r\ncd", positions 4 and 5 both give 4.
  std::size_t found = text_.rfind(kLineBreak, position - 2);
  return found == std::string::npos ? 0 : found + 2;
}

std::size_t EditBuffer::LineEnd(std::size_t position) const {
  if (!multi_line_) return text_.size();
  std::size_t found = text_.find(kLineBreak, position);
  return found == std::string::npos ? text_.size() : found;
}

std::size_t EditBuffer::WordBefore(std::size_t position) const {
  if (position == 0) return 0;
  std::size_t line_start = LineStart(position);
  // Reached only in a multi-line buffer, where a line start other than 0 follows a two-byte break.
  if (position == line_start) return position - 2;  // to the end of the line above
  std::vector<std::size_t> starts;
  for (std::size_t at = line_start; at < position; at += GbkCharLength(text_, at)) {
    starts.push_back(at);
  }
  // Back over spaces, then over the word before them. Example: "ab cd " with the caret at 6 gives
  // 3.
  std::size_t index = starts.size();
  while (index > 0 && IsSpace(text_[starts[index - 1]])) --index;
  while (index > 0 && !IsSpace(text_[starts[index - 1]])) --index;
  return index < starts.size() ? starts[index] : position;
}

std::size_t EditBuffer::WordAfter(std::size_t position) const {
  if (position >= text_.size()) return text_.size();
  if (IsLineBreakAt(position)) return position + 2;
  std::size_t line_end = LineEnd(position);
  // Over the rest of the word and then its trailing spaces, stopping at the line's end so a break
  // is its own step.
  while (position < line_end && !IsSpace(text_[position])) {
    position += GbkCharLength(text_, position);
  }
  while (position < line_end && IsSpace(text_[position])) ++position;
  return position;
}

std::size_t EditBuffer::LineMove(std::size_t position, int lines) const {
  std::size_t line_start = LineStart(position);
  std::size_t target = line_start;
  for (int step = 0; step < lines; ++step) {
    std::size_t end = LineEnd(target);
    if (end == text_.size()) break;
    target = end + 2;
  }
  for (int step = 0; step > lines && target > 0; --step) target = LineStart(target - 2);
  // At the first or last line the caret stays where it is rather than being moved to its column on
  // its own line.
  if (target == line_start) return position;
  std::size_t column = position - line_start;
  // Example: in "abcd\r\nxy" the caret at 3 moved down 1 has column 3, and that line holds 6 to 8,
  // so it lands at 8.
  std::size_t wanted = std::min(target + column, LineEnd(target));
  return GbkCharStartAtOrBefore(text_, target, wanted);
}

int EditBuffer::LineCount() const {
  if (!multi_line_) return 1;
  // An empty text still has one line.
  int count = 1;
  for (std::size_t at = text_.find(kLineBreak); at != std::string::npos;
       at = text_.find(kLineBreak, at + 2)) {
    ++count;
  }
  return count;
}

std::optional<std::size_t> EditBuffer::LineIndex(int line) const {
  if (line < 0) return std::nullopt;
  std::size_t start = 0;
  for (int at = 0; at < line; ++at) {
    std::size_t end = LineEnd(start);
    // In a single-line buffer every line past 0 gives nothing.
    if (end == text_.size()) return std::nullopt;
    start = end + 2;
  }
  return start;
}

int EditBuffer::LineFromPosition(std::size_t position) const {
  if (!multi_line_) return 0;
  position = std::min(position, text_.size());
  int line = 0;
  // A break counts once its "\n" lies before position, so the start of a line belongs to that
  // line.
  for (std::size_t at = text_.find(kLineBreak); at != std::string::npos && at + 2 <= position;
       at = text_.find(kLineBreak, at + 2)) {
    ++line;
  }
  return line;
}

}  // namespace quillan::platform::controls
