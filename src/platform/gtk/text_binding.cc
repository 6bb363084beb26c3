#include "platform/gtk/text_binding.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gtk/char_messages.h"
#include "platform/gtk/showing_layer_state.h"
#include "platform/messages.h"

namespace quillan::platform::gtk {

TextBinding::TextBinding(ViewHost& host, Hwnd control, bool crlf_as_line_break)
    : host_(host),
      control_(control),
      crlf_as_line_break_(crlf_as_line_break),
      shown_("", crlf_as_line_break) {}

TextBinding::~TextBinding() {
  if (settle_source_ != 0) g_source_remove(settle_source_);
}

void TextBinding::ShowText(std::string_view gbk) {
  if (gbk == shown_.gbk()) return;
  ShownText next(gbk, crlf_as_line_break_);
  const ChangedSpan span = ChangedSpanOf(shown_.utf8(), next.utf8());
  {
    ShowingLayerState showing;
    ReplaceChars(span.start, span.removed, span.inserted);
  }
  shown_ = std::move(next);
  selection_.Reset(ToBytes(WidgetSelection()));
}

void TextBinding::ShowSelection(std::size_t start, std::size_t end) {
  std::optional<TextSelection> wanted = selection_.OnLayerSelection(start, end);
  if (!wanted) return;
  ShowingLayerState showing;
  SelectChars({shown_.CharOffsetOf(wanted->anchor), shown_.CharOffsetOf(wanted->caret)});
}

void TextBinding::SetEditable(bool read_only, bool password) {
  menu_state_.read_only = read_only;
  menu_state_.password = password;
}

TextSelection TextBinding::ToBytes(CharSelection selection) const {
  return TextSelection{shown_.ByteOffsetOf(selection.anchor), shown_.ByteOffsetOf(selection.caret)};
}

void TextBinding::ReportInsert(int char_offset, std::string_view utf8) {
  std::optional<std::vector<CharMessage>> messages = CharMessagesOf(utf8);
  if (!messages) {
    host_.Beep();
    return;
  }
  if (messages->empty()) return;
  const std::size_t at = shown_.ByteOffsetOf(char_offset);
  PostInput(control_, kWmDesktopSelect, at, static_cast<LParam>(at));
  for (const CharMessage& message : *messages) {
    PostInput(control_, message.message, message.wparam, 1);
  }
}

void TextBinding::ReportDelete(int start, int end) {
  if (end < 0) end = shown_.CharCount();
  if (start == end) return;
  PostInput(control_, kWmDesktopSelect, shown_.ByteOffsetOf(start),
            static_cast<LParam>(shown_.ByteOffsetOf(end)));
  PostInput(control_, kWmClear, 0, 0);
}

void TextBinding::OnWidgetSelectionChanged() {
  if (ShowingLayerState::Active()) return;
  const TextSelection selection = ToBytes(WidgetSelection());
  if (selection_.OnWidgetSelection(selection)) {
    PostInput(control_, kWmDesktopSelect, selection.anchor, static_cast<LParam>(selection.caret));
  }
}

void TextBinding::OnWidgetSelectionChangedLater() {
  if (ShowingLayerState::Active() || settle_source_ != 0) return;
  settle_source_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, ReportSettledSelection, this, nullptr);
}

gboolean TextBinding::ReportSettledSelection(gpointer binding) {
  auto* self = static_cast<TextBinding*>(binding);
  self->settle_source_ = 0;
  self->OnWidgetSelectionChanged();
  return G_SOURCE_REMOVE;
}

gboolean TextBinding::OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer binding) {
  auto* self = static_cast<TextBinding*>(binding);
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  if ((event->button == GDK_BUTTON_PRIMARY || event->button == GDK_BUTTON_SECONDARY) &&
      GetFocus() != self->control_) {
    PostInput(self->control_, kWmDesktopFocus, 0, 0);
  }
  if (event->button != GDK_BUTTON_SECONDARY) return FALSE;
  EditMenuState state = self->menu_state_;
  state.has_text = !self->shown_.gbk().empty();
  state.has_selection = self->selection_.shown().anchor != self->selection_.shown().caret;
  self->menu_.Popup(widget, self->control_, reinterpret_cast<GdkEvent*>(event), state);
  return TRUE;
}

EntryBinding::EntryBinding(ViewHost& host, Hwnd control, GtkEntry* entry)
    : TextBinding(host, control, /*crlf_as_line_break=*/false), entry_(entry) {
  signals().Connect(entry, "insert-text", G_CALLBACK(OnInsertText), this);
  signals().Connect(entry, "delete-text", G_CALLBACK(OnDeleteText), this);
  signals().Connect(entry, "notify::cursor-position", G_CALLBACK(OnSelectionNotify), this);
  signals().Connect(entry, "notify::selection-bound", G_CALLBACK(OnSelectionNotify), this);
  signals().Connect(entry, "button-press-event", G_CALLBACK(OnButtonPress),
                    static_cast<TextBinding*>(this));
}

void EntryBinding::ReplaceChars(int start, int removed, const std::string& inserted) {
  GtkEditable* editable = GTK_EDITABLE(entry_);
  if (removed > 0) gtk_editable_delete_text(editable, start, start + removed);
  int position = start;
  if (!inserted.empty()) {
    gtk_editable_insert_text(editable, inserted.data(), static_cast<gint>(inserted.size()),
                             &position);
  }
}

TextBinding::CharSelection EntryBinding::WidgetSelection() const {
  CharSelection selection;
  g_object_get(entry_, "cursor-position", &selection.caret, "selection-bound", &selection.anchor,
               nullptr);
  return selection;
}

void EntryBinding::SelectChars(CharSelection selection) {
  gtk_editable_select_region(GTK_EDITABLE(entry_), selection.anchor, selection.caret);
}

void EntryBinding::OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                                gpointer binding) {
  if (ShowingLayerState::Active()) return;
  g_signal_stop_emission_by_name(editable, "insert-text");
  auto* self = static_cast<EntryBinding*>(binding);
  self->ReportInsert(*position,
                     length < 0 ? std::string_view(text) : std::string_view(text, length));
}

void EntryBinding::OnDeleteText(GtkEditable* editable, gint start, gint end, gpointer binding) {
  if (ShowingLayerState::Active()) return;
  g_signal_stop_emission_by_name(editable, "delete-text");
  static_cast<EntryBinding*>(binding)->ReportDelete(start, end);
}

void EntryBinding::OnSelectionNotify(GObject*, GParamSpec*, gpointer binding) {
  static_cast<EntryBinding*>(binding)->OnWidgetSelectionChanged();
}

TextViewBinding::TextViewBinding(ViewHost& host, Hwnd control, GtkTextView* view)
    : TextBinding(host, control, /*crlf_as_line_break=*/true),
      view_(view),
      buffer_(gtk_text_view_get_buffer(view)) {
  signals().Connect(buffer_, "insert-text", G_CALLBACK(OnInsertText), this);
  signals().Connect(buffer_, "delete-range", G_CALLBACK(OnDeleteRange), this);
  signals().Connect(buffer_, "mark-set", G_CALLBACK(OnMarkSet), this, /*after=*/true);
  signals().Connect(view, "button-press-event", G_CALLBACK(OnButtonPress),
                    static_cast<TextBinding*>(this));
}

void TextViewBinding::ReplaceChars(int start, int removed, const std::string& inserted) {
  GtkTextIter from;
  GtkTextIter to;
  gtk_text_buffer_get_iter_at_offset(buffer_, &from, start);
  if (removed > 0) {
    gtk_text_buffer_get_iter_at_offset(buffer_, &to, start + removed);
    gtk_text_buffer_delete(buffer_, &from, &to);
  }
  if (!inserted.empty()) {
    gtk_text_buffer_insert(buffer_, &from, inserted.data(), static_cast<gint>(inserted.size()));
  }
}

TextBinding::CharSelection TextViewBinding::WidgetSelection() const {
  GtkTextIter caret;
  GtkTextIter anchor;
  gtk_text_buffer_get_iter_at_mark(buffer_, &caret, gtk_text_buffer_get_insert(buffer_));
  gtk_text_buffer_get_iter_at_mark(buffer_, &anchor, gtk_text_buffer_get_selection_bound(buffer_));
  return CharSelection{gtk_text_iter_get_offset(&anchor), gtk_text_iter_get_offset(&caret)};
}

void TextViewBinding::SelectChars(CharSelection selection) {
  GtkTextIter caret;
  GtkTextIter anchor;
  gtk_text_buffer_get_iter_at_offset(buffer_, &caret, selection.caret);
  gtk_text_buffer_get_iter_at_offset(buffer_, &anchor, selection.anchor);
  gtk_text_buffer_select_range(buffer_, &caret, &anchor);
  gtk_text_view_scroll_mark_onscreen(view_, gtk_text_buffer_get_insert(buffer_));
}

std::optional<std::size_t> TextViewBinding::CaretAfterLineMove(std::size_t caret, int lines) const {
  if (!gtk_widget_get_realized(GTK_WIDGET(view_))) return std::nullopt;
  GtkTextIter start;
  gtk_text_buffer_get_iter_at_offset(buffer_, &start, shown().CharOffsetOf(caret));
  GdkRectangle start_place;
  gtk_text_view_get_iter_location(view_, &start, &start_place);
  GtkTextIter moved = start;
  for (int step = 0; step < std::abs(lines); ++step) {
    const bool more = lines > 0 ? gtk_text_view_forward_display_line(view_, &moved)
                                : gtk_text_view_backward_display_line(view_, &moved);
    if (!more) break;
  }
  GdkRectangle moved_place;
  gtk_text_view_get_iter_location(view_, &moved, &moved_place);
  // No line in that direction: the caret stays.
  if (moved_place.y == start_place.y) return caret;
  GtkTextIter landed;
  gtk_text_view_get_iter_at_location(view_, &landed, start_place.x, moved_place.y);
  return shown().ByteOffsetOf(gtk_text_iter_get_offset(&landed));
}

void TextViewBinding::OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text,
                                   gint length, gpointer binding) {
  if (ShowingLayerState::Active()) return;
  g_signal_stop_emission_by_name(buffer, "insert-text");
  static_cast<TextViewBinding*>(binding)->ReportInsert(
      gtk_text_iter_get_offset(location),
      length < 0 ? std::string_view(text) : std::string_view(text, length));
}

void TextViewBinding::OnDeleteRange(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end,
                                    gpointer binding) {
  if (ShowingLayerState::Active()) return;
  g_signal_stop_emission_by_name(buffer, "delete-range");
  static_cast<TextViewBinding*>(binding)->ReportDelete(gtk_text_iter_get_offset(start),
                                                       gtk_text_iter_get_offset(end));
}

void TextViewBinding::OnMarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark,
                                gpointer binding) {
  if (mark != gtk_text_buffer_get_insert(buffer) &&
      mark != gtk_text_buffer_get_selection_bound(buffer)) {
    return;
  }
  static_cast<TextViewBinding*>(binding)->OnWidgetSelectionChangedLater();
}

}  // namespace quillan::platform::gtk
