/*
 * Stands in for a display by keeping message boxes, clipboard, screen size, cursor, beeps and
 * opened documents as fields behind one mutex. Because of that lock, the code under test and the
 * test thread may reach them from different threads. The Driver overrides serve the layer, and the
 * extra methods let Automation script answers and read back what was recorded.
 */
#include "platform/headless/headless_driver.h"

#include <utility>

#include "platform/message_box.h"

namespace quillan::platform::headless {

// Nothing is shown, so there is nothing to update.
void HeadlessDriver::OnWindowChanged(Hwnd, WindowChange) {}

// No native events: the layer waits on its own queues.
bool HeadlessDriver::ProcessEvents(int) { return false; }

void HeadlessDriver::WakeUp() {}

int HeadlessDriver::ShowMessageBox(const MessageBoxRequest& request) {
  std::lock_guard lock(mutex_);
  // Answers are taken first in, first out. With the queue empty, the box returns the button its
  // flags make default, so an unscripted box returns at once.
  int answer = MessageBoxDefaultButton(request.flags);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // Recorded whichever way the answer came, so ShownMessageBoxes lists scripted and default
  // answers alike.
  shown_.push_back(
      ShownMessageBox{request.owner, request.text, request.caption, request.flags, answer});
  return answer;
}

void HeadlessDriver::ClearClipboard() {
  std::lock_guard lock(mutex_);
  clipboard_.reset();
  refused_.reset();
}

void HeadlessDriver::SetClipboardText(std::string text) {
  std::lock_guard lock(mutex_);
  clipboard_ = std::move(text);
  // Text and the refused character exclude each other: setting either resets the other, and
  // ClearClipboard resets both.
  refused_.reset();
}

void HeadlessDriver::SetRefusedClipboardText(char32_t character) {
  std::lock_guard lock(mutex_);
  clipboard_.reset();
  refused_ = character;
}

std::optional<char32_t> HeadlessDriver::ClipboardRefusedCharacter() {
  std::lock_guard lock(mutex_);
  return refused_;
}

std::optional<std::string> HeadlessDriver::ClipboardText() {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

Size HeadlessDriver::ScreenSize() {
  std::lock_guard lock(mutex_);
  return screen_;
}

void HeadlessDriver::QueueMessageBoxAnswer(int button) {
  std::lock_guard lock(mutex_);
  answers_.push_back(button);
}

std::vector<ShownMessageBox> HeadlessDriver::ShownMessageBoxes() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller reads it without holding the lock.
  return shown_;
}

void HeadlessDriver::ClearShownMessageBoxes() {
  std::lock_guard lock(mutex_);
  shown_.clear();
}

void HeadlessDriver::SetScreenSize(Size size) {
  std::lock_guard lock(mutex_);
  screen_ = size;
}

}  // namespace quillan::platform::headless

namespace quillan::platform::headless {

Point HeadlessDriver::CursorPos() {
  std::lock_guard lock(mutex_);
  return cursor_;
}

void HeadlessDriver::SetCursorPos(Point point) {
  std::lock_guard lock(mutex_);
  cursor_ = point;
}

void HeadlessDriver::Beep() {
  std::lock_guard lock(mutex_);
  ++beeps_;
}

bool HeadlessDriver::OpenDocument(const std::string& path) {
  std::lock_guard lock(mutex_);
  opened_.push_back(path);
  return true;
}

std::vector<std::string> HeadlessDriver::OpenedDocuments() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

int HeadlessDriver::Beeps() const {
  std::lock_guard lock(mutex_);
  return beeps_;
}

}  // namespace quillan::platform::headless
