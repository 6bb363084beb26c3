// The GtkTextView of a multi-line box. The widget may hold separators that the box's text
// does not have (display_lines.h); its accessible object reads and selects in the box's text
// all the same, through the box's DisplayMap.
#ifndef QUILLAN_PLATFORM_GTK_TEXT_VIEW_WIDGET_H_
#define QUILLAN_PLATFORM_GTK_TEXT_VIEW_WIDGET_H_

#include <gtk/gtk.h>

#include <string>

namespace quillan::platform::gtk {

// Between the box's text and the widget's, in characters.
class DisplayMap {
 public:
  virtual ~DisplayMap() = default;
  virtual int WidgetOffsetOf(int text_offset) const = 0;
  virtual int TextOffsetOf(int widget_offset) const = 0;
  virtual int TextLength() const = 0;
  // The box's text from `start` to `end` (characters, clamped; -1 for the end), UTF-8.
  virtual std::string TextBetween(int start, int end) const = 0;
};

// A new GtkTextView whose accessible object asks `map` (which must outlive the widget or be
// taken off first with SetDisplayMap(widget, nullptr)).
GtkWidget* NewBoxTextView(const DisplayMap* map);
void SetDisplayMap(GtkWidget* view, const DisplayMap* map);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_TEXT_VIEW_WIDGET_H_
