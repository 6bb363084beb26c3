// The view of an EDIT control: a GtkEntry for a single-line box, a GtkTextView in a
// GtkScrolledWindow for a multi-line one.
#ifndef QUILLAN_PLATFORM_GTK_EDIT_VIEW_H_
#define QUILLAN_PLATFORM_GTK_EDIT_VIEW_H_

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/gtk/text_binding.h"
#include "platform/gtk/view.h"

namespace quillan::platform::gtk {

class EditView final : public View {
 public:
  EditView(ViewHost& host, Hwnd hwnd);

  GtkWidget* focus_widget() const override;
  bool NeedsRebuild() const override;

  // Where the caret of a multi-line box lands when moved by `lines` lines, as the text view
  // lays the text out; nothing for a single-line box.
  std::optional<std::size_t> CaretAfterLineMove(std::size_t caret, int lines);
  // Opens the box's context menu (the one a right click opens) below the caret.
  void PopupContextMenu();

 protected:
  void ApplyOwn(WindowChange change) override;
  void GrabFocus(GtkWidget* widget) override;

 private:
  void ApplyStyle();
  void ApplyText();
  void ApplySelection();
  static gboolean OnTextViewFocus(GtkWidget* widget, GdkEventFocus* event, gpointer scrolled);

  const bool multiline_;
  GtkWidget* entry_ = nullptr;
  GtkWidget* scrolled_ = nullptr;
  GtkWidget* text_view_ = nullptr;
  std::unique_ptr<TextBinding> binding_;
  TextViewBinding* text_view_binding_ = nullptr;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_EDIT_VIEW_H_
