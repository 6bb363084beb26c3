/*
 * Tracks the selection the widget shows and a queue of selections reported to the layer but not
 * yet seen back. Widget reports push onto the queue; each layer answer consumes the queue up to
 * its match before it decides whether the widget must move.
 */
#include "platform/gtk/selection_sync.h"

#include <algorithm>

namespace quillan::platform::gtk {

void SelectionSync::Reset(TextSelection shown) {
  shown_ = shown;
  pending_.clear();
}

bool SelectionSync::OnWidgetSelection(TextSelection selection) {
  if (selection == shown_) return false;
  shown_ = selection;
  pending_.push_back(selection);
  // Past kMaxPending the oldest report is dropped, which keeps the queue bounded.
  if (pending_.size() > kMaxPending) pending_.pop_front();
  return true;
}

std::optional<TextSelection> SelectionSync::OnLayerSelection(std::size_t start, std::size_t end) {
  if (start > end) std::swap(start, end);
  auto taken = std::find_if(pending_.begin(), pending_.end(), [&](const TextSelection& sent) {
    return sent.Start() == start && sent.End() == end;
  });
  if (taken != pending_.end()) {
    pending_.erase(pending_.begin(), taken + 1);
    // Later reports are still on their way, so this older echo must not pull the widget back.
    if (!pending_.empty()) return std::nullopt;
  } else {
    // An answer matching no report means the layer moved the selection itself, so every pending
    // report is stale.
    pending_.clear();
  }
  TextSelection wanted =
      shown_.anchor == end ? TextSelection{end, start} : TextSelection{start, end};
  // A span equal to the shown one keeps the widget's own direction.
  if (wanted.Start() == shown_.Start() && wanted.End() == shown_.End()) wanted = shown_;
  if (wanted == shown_) return std::nullopt;
  shown_ = wanted;
  return wanted;
}

}  // namespace quillan::platform::gtk
