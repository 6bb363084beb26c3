// The text of an edit field with its selection, as the edit control and the editable combo box
// keep it. Positions are byte offsets into GBK text that always lie at character starts: a
// double-byte character is never split, and in a multi-line text neither is a "\r\n" line
// break. Boundaries are found by walking the characters from the start of the line, so every
// operation stays linear in the size of the text.
#ifndef QUILLAN_PLATFORM_CONTROLS_EDIT_BUFFER_H_
#define QUILLAN_PLATFORM_CONTROLS_EDIT_BUFFER_H_

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillan::platform::controls {

class EditBuffer {
 public:
  explicit EditBuffer(bool multi_line) : multi_line_(multi_line) {}

  bool multi_line() const { return multi_line_; }
  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }
  // The selection runs from the anchor, where it was started, to the caret.
  std::size_t anchor() const { return anchor_; }
  std::size_t caret() const { return caret_; }
  std::size_t selection_start() const { return std::min(anchor_, caret_); }
  std::size_t selection_end() const { return std::max(anchor_, caret_); }
  bool has_selection() const { return anchor_ != caret_; }
  std::string_view selected_text() const;

  // Replaces the whole text; the caret goes to its start.
  void SetText(std::string text);
  // Both positions are clamped to the text and snapped to the start of their character.
  void Select(std::size_t anchor, std::size_t caret);
  // Puts `insert` in place of the selection; the caret follows it. Returns the bytes removed.
  std::string ReplaceSelection(std::string_view insert);

  // The start of the character that holds `position` (clamped to the text).
  std::size_t Snap(std::size_t position) const;
  // Caret destinations from a position (a character start).
  std::size_t CharBefore(std::size_t position) const;
  std::size_t CharAfter(std::size_t position) const;
  std::size_t LineStart(std::size_t position) const;
  std::size_t LineEnd(std::size_t position) const;
  std::size_t WordBefore(std::size_t position) const;
  std::size_t WordAfter(std::size_t position) const;
  // `lines` lines up (negative) or down by the lines of the text, at the same byte column
  // (a double-byte character is as wide as two single-byte ones) or the end of a shorter line;
  // as far as there are lines.
  std::size_t LineMove(std::size_t position, int lines) const;

  int LineCount() const;
  // The start of line `line` (from 0); nothing past the last line.
  std::optional<std::size_t> LineIndex(int line) const;
  int LineFromPosition(std::size_t position) const;

 private:
  bool IsLineBreakAt(std::size_t position) const;

  bool multi_line_;
  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
};

}  // namespace quillan::platform::controls

#endif  // QUILLAN_PLATFORM_CONTROLS_EDIT_BUFFER_H_
