// Keeps a text widget's selection and the layer's in step. The user's mouse selects in the
// widget first and the layer follows the reports later, so the layer's answers can lag behind
// what the widget shows; a lagging answer must not pull the widget back during a drag.
#ifndef QUILLAN_PLATFORM_GTK_SELECTION_SYNC_H_
#define QUILLAN_PLATFORM_GTK_SELECTION_SYNC_H_

#include <cstddef>
#include <deque>
#include <optional>

namespace quillan::platform::gtk {

// A selection in byte offsets of the layer's text: the fixed end and the end with the caret.
struct TextSelection {
  std::size_t anchor = 0;
  std::size_t caret = 0;
  std::size_t Start() const { return anchor < caret ? anchor : caret; }
  std::size_t End() const { return anchor < caret ? caret : anchor; }
  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

class SelectionSync {
 public:
  // The widget shows `shown` (its text was just replaced, or it was just built).
  void Reset(TextSelection shown);

  // The user selected `selection` in the widget. True when the layer must be told.
  bool OnWidgetSelection(TextSelection selection);

  // The layer's selection is now [start, end). Returns what the widget must show, or nothing
  // when it shows that already or is ahead of the layer with reports still on their way. The
  // layer gives no direction, so the end that stays where the widget's anchor was stays the
  // anchor.
  std::optional<TextSelection> OnLayerSelection(std::size_t start, std::size_t end);

  const TextSelection& shown() const { return shown_; }

 private:
  // Enough for any drag between two turns of the message loop; older reports count as taken.
  static constexpr std::size_t kMaxPending = 64;

  TextSelection shown_;
  std::deque<TextSelection> pending_;  // reported to the layer, not yet seen back
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_SELECTION_SYNC_H_
