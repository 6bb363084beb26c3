/*
 * Binds a GtkEntry or GtkTextView to an edit control of the window layer. The widget only shows
 * the layer's text and selection: user edits are stopped at the widget's signals and posted to the
 * control as select, clear and character messages, and their results come back through ShowText
 * and ShowSelection. TextBinding holds the shared state (the shown text with its GBK/UTF-8 map,
 * the display breaks, the SelectionSync and the menu flags), while EntryBinding and
 * TextViewBinding make the widget calls. Widget offsets pass through two maps: the breaks turn
 * them into text characters, and ShownText turns those into GBK bytes.
 */
#include "platform/gtk/text_binding.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gtk/char_messages.h"
#include "platform/gtk/showing_layer_state.h"
#include "platform/messages.h"

namespace quillan::platform::gtk {

// shown_ starts empty but already in the binding's CRLF mode, so offsets map before the first
// ShowText.
TextBinding::TextBinding(ViewHost& host, Hwnd control, bool crlf_as_line_break)
    : host_(host),
      control_(control),
      crlf_as_line_break_(crlf_as_line_break),
      shown_("", crlf_as_line_break) {}

TextBinding::~TextBinding() {
  // A settle callback still queued would otherwise run with this binding as its data.
  if (settle_source_ != 0) g_source_remove(settle_source_);
}

void TextBinding::ShowText(std::string_view gbk) {
  // Equal bytes change nothing, and the pending selection reports stay as they were.
  if (gbk == shown_.gbk()) return;
  Show(ShownText(gbk, crlf_as_line_break_));
}

void TextBinding::Show(ShownText next) {
  // The widget's text is the shown UTF-8 with the display breaks put in, so the breaks come first.
  // The diff is taken against the widget's current text, not the shown text.
  DisplayBreaks breaks = BreaksFor(next);
  std::string widget_utf8 = breaks.WidgetText(next.utf8());
  const ChangedSpan span = ChangedSpanOf(widget_utf8_, widget_utf8);
  {
    // Scoped so the widget's insert and delete signals caused by ReplaceChars are not reported to
    // the layer.
    ShowingLayerState showing;
    ReplaceChars(span.start, span.removed, span.inserted);
  }
  shown_ = std::move(next);
  breaks_ = std::move(breaks);
  widget_utf8_ = std::move(widget_utf8);
  // Whatever selection the widget has after the replacement is taken as the layer's, and any
  // pending reports are dropped.
  selection_.Reset(ToBytes(WidgetSelection()));
}

void TextBinding::Relayout() {
  // An empty text has no paragraph to break.
  if (shown_.gbk().empty()) return;
  const TextSelection kept = selection_.shown();
  DisplayBreaks breaks = BreaksFor(shown_);
  // Unchanged breaks mean nothing in the widget would move.
  if (breaks == breaks_) return;
  // Show takes its text by value and replaces shown_ with it, so a copy is passed.
  ShownText same = shown_;
  Show(std::move(same));
  ShowingLayerState showing;
  // Show reset the selection to wherever the edit left the widget's marks. The layer's selection,
  // kept in bytes, is put back at its new widget offsets.
  SelectChars({WidgetOffsetAtByte(kept.anchor), WidgetOffsetAtByte(kept.caret)});
  selection_.Reset(kept);
}

int TextBinding::WidgetOffsetAtByte(std::size_t byte_offset) const {
  // Byte to character through ShownText, then character to widget offset through the breaks;
  // ByteOffsetAt walks the same maps the other way.
  return breaks_.WidgetOffsetOf(shown_.CharOffsetOf(byte_offset));
}

std::size_t TextBinding::ByteOffsetAt(int widget_offset) const {
  return shown_.ByteOffsetOf(breaks_.TextOffsetOf(widget_offset));
}

void TextBinding::ShowSelection(std::size_t start, std::size_t end) {
  // Nothing comes back when the widget already shows this selection or is ahead of the layer with
  // reports still pending.
  std::optional<TextSelection> wanted = selection_.OnLayerSelection(start, end);
  if (!wanted) return;
  ShowingLayerState showing;
  SelectChars({WidgetOffsetAtByte(wanted->anchor), WidgetOffsetAtByte(wanted->caret)});
}

void TextBinding::SetEditable(bool read_only, bool password) {
  // These flags only feed the context menu's state here.
  menu_state_.read_only = read_only;
  menu_state_.password = password;
}

TextSelection TextBinding::ToBytes(CharSelection selection) const {
  return TextSelection{ByteOffsetAt(selection.anchor), ByteOffsetAt(selection.caret)};
}

void TextBinding::ReportInsert(int char_offset, std::string_view utf8) {
  std::optional<std::vector<CharMessage>> messages = CharMessagesOf(utf8);
  // Text that CharMessagesOf cannot turn into character messages is refused with a beep. The
  // widget's own insert was already stopped, so nothing shows.
  if (!messages) {
    host_.Beep();
    return;
  }
  if (messages->empty()) return;
  // The character offset becomes a layer byte offset through the current maps.
  PostText(ByteOffsetAt(char_offset), *messages);
}

void TextBinding::PostText(std::size_t at, const std::vector<CharMessage>& characters) {
  // A collapsed selection at `at` puts the control's caret there before the characters arrive, one
  // message each with lParam 1.
  PostInput(control_, kWmDesktopSelect, at, static_cast<LParam>(at));
  for (const CharMessage& message : characters) {
    PostInput(control_, message.message, message.wparam, 1);
  }
}

void TextBinding::ConnectDragMove(GtkWidget* widget) {
  signals_.Connect(widget, "drag-data-received", G_CALLBACK(OnDragDataReceived), this);
}

void TextBinding::OnDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                                     GtkSelectionData*, guint, guint time, gpointer binding) {
  auto* self = static_cast<TextBinding*>(binding);
  if (gtk_drag_get_source_widget(context) != widget) return;
  // A handled move stops the emission, so GTK does not insert or delete the text itself.
  if (self->MoveWithin(context, self->DropOffset(widget, x, y), time)) {
    g_signal_stop_emission_by_name(widget, "drag-data-received");
  }
}

bool TextBinding::MoveWithin(GdkDragContext* context, int drop, guint time) {
  // Only a move is handled here; any other action goes on to GTK's default handler.
  if (gdk_drag_context_get_selected_action(context) != GDK_ACTION_MOVE) return false;
  const TextSelection shown = selection_.shown();
  const std::size_t start = std::min(shown.anchor, shown.caret);
  const std::size_t end = std::max(shown.anchor, shown.caret);
  const std::size_t at = ByteOffsetAt(drop);
  // With nothing selected, or a read-only control, the drop is left to GTK.
  if (start == end || menu_state_.read_only) return false;
  // Dropped onto itself: nothing moves.
  if (at >= start && at <= end) {
    // Failure with no delete tells the drag source that nothing moved.
    gtk_drag_finish(context, FALSE, FALSE, time);
    return true;
  }
  // The moved text as the control holds it, line breaks as the widget shows them.
  const std::string& utf8 = shown_.utf8();
  // These are ShownText character offsets, not widget offsets, so display breaks never enter the
  // moved text.
  const int first = shown_.CharOffsetOf(start);
  const char* begin = g_utf8_offset_to_pointer(utf8.c_str(), first);
  const char* stop = g_utf8_offset_to_pointer(begin, shown_.CharOffsetOf(end) - first);
  const std::string moved(begin, static_cast<std::size_t>(stop - begin));
  std::optional<std::vector<CharMessage>> characters = CharMessagesOf(moved);
  if (!characters) return false;
  // The control cuts the text out first; a drop after it lands that much earlier.
  const std::size_t length = end - start;
  // Example: moving bytes [2, 5) to byte 9 types them at 6, because three bytes before 9 are
  // cleared first. A drop before the selection keeps its offset.
  const std::size_t target = at > end ? at - length : at;
  // Order matters: select the source, clear it, type at the adjusted offset, then select the
  // result.
  PostInput(control_, kWmDesktopSelect, start, static_cast<LParam>(end));
  PostInput(control_, kWmClear, 0, 0);
  PostText(target, *characters);
  // The moved text stays selected where it landed.
  PostInput(control_, kWmDesktopSelect, target, static_cast<LParam>(target + length));
  // Success without delete, because the posted clear already removes the source text.
  gtk_drag_finish(context, TRUE, FALSE, time);
  return true;
}

void TextBinding::ReportDelete(int start, int end) {
  // A negative end means the end of the widget's text, which is the text's characters plus the
  // display breaks.
  if (end < 0) end = shown_.CharCount() + breaks_.size();
  if (start == end) return;
  // A deletion reaches the control as a byte selection followed by a clear.
  PostInput(control_, kWmDesktopSelect, ByteOffsetAt(start),
            static_cast<LParam>(ByteOffsetAt(end)));
  PostInput(control_, kWmClear, 0, 0);
}

void TextBinding::OnWidgetSelectionChanged() {
  // Selection moves made while showing the layer's state are the binding's own, not the user's.
  if (ShowingLayerState::Active()) return;
  const TextSelection selection = ToBytes(WidgetSelection());
  // Only a real change is posted, and it is queued so the layer's lagging answers can be
  // recognised.
  if (selection_.OnWidgetSelection(selection)) {
    PostInput(control_, kWmDesktopSelect, selection.anchor, static_cast<LParam>(selection.caret));
  }
}

void TextBinding::OnWidgetSelectionChangedLater() {
  // Coalesced into one idle callback, so a change that moves both marks is reported once, after
  // both have moved.
  if (ShowingLayerState::Active() || settle_source_ != 0) return;
  settle_source_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, ReportSettledSelection, this, nullptr);
}

gboolean TextBinding::ReportSettledSelection(gpointer binding) {
  auto* self = static_cast<TextBinding*>(binding);
  // Cleared before reporting, so a change made during the report can schedule again.
  self->settle_source_ = 0;
  self->OnWidgetSelectionChanged();
  return G_SOURCE_REMOVE;
}

gboolean TextBinding::OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer binding) {
  auto* self = static_cast<TextBinding*>(binding);
  // Double and triple clicks pass to GTK untouched.
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  // A primary or secondary click on a control without focus asks the layer for focus; the event
  // still goes on.
  if ((event->button == GDK_BUTTON_PRIMARY || event->button == GDK_BUTTON_SECONDARY) &&
      GetFocus() != self->control_) {
    PostInput(self->control_, kWmDesktopFocus, 0, 0);
  }
  // Other buttons stay with GTK, so mouse selection and pasting keep working.
  if (event->button != GDK_BUTTON_SECONDARY) return FALSE;
  // The binding's menu stands in for GTK's own, and TRUE ends the event here.
  self->menu_.Popup(widget, self->control_, reinterpret_cast<GdkEvent*>(event),
                    self->MenuState());
  return TRUE;
}

EditMenuState TextBinding::MenuState() const {
  // The stored read-only and password flags, plus what the shown text and selection say now.
  EditMenuState state = menu_state_;
  state.has_text = !shown_.gbk().empty();
  state.has_selection = selection_.shown().anchor != selection_.shown().caret;
  return state;
}

void TextBinding::PopupMenuAtCaret() {
  menu_.PopupAt(Widget(), control_, CaretRect(), MenuState());
}

EntryBinding::EntryBinding(ViewHost& host, Hwnd control, GtkEntry* entry)
    : TextBinding(host, control, /*crlf_as_line_break=*/false), entry_(entry) {
  // Insert and delete are stopped in these handlers and posted to the layer; the widget changes
  // only when the layer's text comes back.
  signals().Connect(entry, "insert-text", G_CALLBACK(OnInsertText), this);
  signals().Connect(entry, "delete-text", G_CALLBACK(OnDeleteText), this);
  signals().Connect(entry, "notify::cursor-position", G_CALLBACK(OnSelectionNotify), this);
  signals().Connect(entry, "notify::selection-bound", G_CALLBACK(OnSelectionNotify), this);
  // OnButtonPress casts its data to TextBinding*, so the pointer is converted to that base here.
  signals().Connect(entry, "button-press-event", G_CALLBACK(OnButtonPress),
                    static_cast<TextBinding*>(this));
  ConnectDragMove(GTK_WIDGET(entry));
}

void EntryBinding::ReplaceChars(int start, int removed, const std::string& inserted) {
  GtkEditable* editable = GTK_EDITABLE(entry_);
  // Offsets are in characters, as ChangedSpanOf gives them; the deletion comes first so the insert
  // lands at the same start.
  if (removed > 0) gtk_editable_delete_text(editable, start, start + removed);
  int position = start;
  if (!inserted.empty()) {
    gtk_editable_insert_text(editable, inserted.data(), static_cast<gint>(inserted.size()),
                             &position);
  }
}

TextBinding::CharSelection EntryBinding::WidgetSelection() const {
  CharSelection selection;
  // selection-bound is the fixed end and cursor-position the caret.
  g_object_get(entry_, "cursor-position", &selection.caret, "selection-bound", &selection.anchor,
               nullptr);
  return selection;
}

void EntryBinding::SelectChars(CharSelection selection) {
  // gtk_editable_select_region leaves the cursor at its end argument, which is why the caret goes
  // second.
  gtk_editable_select_region(GTK_EDITABLE(entry_), selection.anchor, selection.caret);
}

int EntryBinding::DropOffset(GtkWidget*, int x, int) const {
  PangoLayout* layout = gtk_entry_get_layout(entry_);
  int layout_x = 0;
  int layout_y = 0;
  gtk_entry_get_layout_offsets(entry_, &layout_x, &layout_y);
  int index = 0;
  int trailing = 0;
  // x moves from widget to layout coordinates in Pango units; y is 0 because an entry has one
  // line.
  pango_layout_xy_to_index(layout, (x - layout_x) * PANGO_SCALE, 0, &index, &trailing);
  // The layout index can differ from the text index (preedit text, for one), so it is converted
  // before counting characters.
  const int text_index = gtk_entry_layout_index_to_text_index(entry_, index);
  const char* text = gtk_entry_get_text(entry_);
  // trailing adds the characters to step over when the point lies past a character's middle, so
  // the drop lands after it.
  return static_cast<int>(g_utf8_pointer_to_offset(text, text + text_index)) + trailing;
}

GdkRectangle EntryBinding::CaretRect() const {
  GtkEntry* entry = entry_;
  PangoLayout* layout = gtk_entry_get_layout(entry);
  int x = 0;
  int y = 0;
  gtk_entry_get_layout_offsets(entry, &x, &y);
  const char* text = gtk_entry_get_text(entry);
  // Caret character offset, then byte index, then layout index, because Pango positions by layout
  // bytes.
  const char* caret = g_utf8_offset_to_pointer(text, gtk_editable_get_position(GTK_EDITABLE(entry)));
  const int index = gtk_entry_text_index_to_layout_index(entry, static_cast<gint>(caret - text));
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout, index, &strong, nullptr);
  // The strong cursor's place, moved by the layout offsets into entry coordinates, as a
  // one-pixel-wide rectangle.
  return GdkRectangle{x + PANGO_PIXELS(strong.x), y + PANGO_PIXELS(strong.y), 1,
                      PANGO_PIXELS(strong.height)};
}

void EntryBinding::OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                                gpointer binding) {
  // While the layer's text is shown, the insert must go through, so it is neither stopped nor
  // reported.
  if (ShowingLayerState::Active()) return;
  g_signal_stop_emission_by_name(editable, "insert-text");
  auto* self = static_cast<EntryBinding*>(binding);
  // A negative length means the text ends at its NUL.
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

// narrow_widths_ caches the widths of code points below 0x10000, with -1 for not yet measured;
// wider code points go to wide_widths_.
TextViewBinding::TextViewBinding(ViewHost& host, Hwnd control, GtkTextView* view)
    : TextBinding(host, control, /*crlf_as_line_break=*/true),
      view_(view),
      buffer_(gtk_text_view_get_buffer(view)),
      narrow_widths_(0x10000, -1) {
  SetDisplayMap(GTK_WIDGET(view), this);
  signals().Connect(buffer_, "insert-text", G_CALLBACK(OnInsertText), this);
  signals().Connect(buffer_, "delete-range", G_CALLBACK(OnDeleteRange), this);
  // After the default handler, so the marks have moved when the selection is read.
  signals().Connect(buffer_, "mark-set", G_CALLBACK(OnMarkSet), this, /*after=*/true);
  signals().Connect(view, "button-press-event", G_CALLBACK(OnButtonPress),
                    static_cast<TextBinding*>(this));
  ConnectDragMove(GTK_WIDGET(view));
  // Connected after the default handler, so LineWidth reads the new allocation.
  signals().Connect(view, "size-allocate", G_CALLBACK(OnSizeAllocate), this, /*after=*/true);
  signals().Connect(view, "style-updated", G_CALLBACK(OnStyleUpdated), this, /*after=*/true);
}

TextViewBinding::~TextViewBinding() {
  // Disconnecting first means no handler runs on the binding while the rest of it is torn down.
  signals().DisconnectAll();
  SetDisplayMap(GTK_WIDGET(view_), nullptr);
  if (relayout_source_ != 0) g_source_remove(relayout_source_);
  if (measure_ != nullptr) g_object_unref(measure_);
}

void TextViewBinding::SetWidthHint(int pixels) {
  if (pixels == width_hint_) return;
  width_hint_ = pixels;
  // Once realized, the allocated width counts and size-allocate drives relayout, so the hint
  // matters only before.
  if (!gtk_widget_get_realized(GTK_WIDGET(view_))) ScheduleRelayout();
}

void TextViewBinding::OnFontChanged() {
  // Every cached width belonged to the old font.
  std::fill(narrow_widths_.begin(), narrow_widths_.end(), -1);
  wide_widths_.clear();
  if (measure_ != nullptr) g_object_unref(measure_);
  measure_ = nullptr;
  // A zero laid-out width makes the next size allocation count as a change, unless wrapping is
  // off.
  laid_out_width_ = 0;
  ScheduleRelayout();
}

int TextViewBinding::WidgetOffsetOf(int text_offset) const {
  return breaks().WidgetOffsetOf(text_offset);
}

int TextViewBinding::TextOffsetOf(int widget_offset) const {
  return breaks().TextOffsetOf(widget_offset);
}

int TextViewBinding::TextLength() const { return shown().CharCount(); }

std::string TextViewBinding::TextBetween(int start, int end) const {
  const std::string& utf8 = shown().utf8();
  const int length = shown().CharCount();
  // A negative end, or one past the text, means the text's end; start is then kept within 0 and
  // end.
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, end);
  const char* from = g_utf8_offset_to_pointer(utf8.c_str(), start);
  const char* to = g_utf8_offset_to_pointer(from, end - start);
  return std::string(from, to);
}

int TextViewBinding::LineWidth() const {
  // Without wrapping there is no line width, and BreaksFor makes no breaks.
  if (gtk_text_view_get_wrap_mode(view_) == GTK_WRAP_NONE) return 0;
  int pixels = 0;
  if (gtk_widget_get_allocated_width(GTK_WIDGET(view_)) > 1) {
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(view_, &visible);
    pixels = visible.width;
  } else {
    // Before GTK sized the widget: the box less its frame and a vertical scroll bar.
    pixels = width_hint_ - 24;
  }
  pixels -= gtk_text_view_get_left_margin(view_) + gtk_text_view_get_right_margin(view_);
  // Room for the rounding of glyph positions, which Pango may add up differently.
  pixels -= 4;
  // Example: a 300-pixel visible width and no margins give 296 times PANGO_SCALE.
  return pixels > 0 ? pixels * PANGO_SCALE : 0;
}

int TextViewBinding::CharWidth(std::uint32_t c) {
  int* known = nullptr;
  if (c < narrow_widths_.size()) {
    known = &narrow_widths_[c];
    // A cached width, in Pango units, is returned without laying anything out.
    if (*known >= 0) return *known;
  } else if (auto found = wide_widths_.find(c); found != wide_widths_.end()) {
    return found->second;
  }
  // One layout is made lazily with the view's font and reused for every measurement until the font
  // changes.
  if (measure_ == nullptr) measure_ = gtk_widget_create_pango_layout(GTK_WIDGET(view_), nullptr);
  char utf8[8] = {};
  const int length = g_unichar_to_utf8(static_cast<gunichar>(c), utf8);
  pango_layout_set_text(measure_, utf8, length);
  int width = 0;
  pango_layout_get_size(measure_, &width, nullptr);
  if (known != nullptr) {
    *known = width;
  } else {
    wide_widths_[c] = width;
  }
  return width;
}

DisplayBreaks TextViewBinding::BreaksFor(const ShownText& text) {
  const int width = LineWidth();
  // Remembered so OnSizeAllocate can tell whether a new width needs new breaks.
  laid_out_width_ = width;
  if (width <= 0) return DisplayBreaks();
  // Breaks are computed on the shown UTF-8, with every character's width measured in the view's
  // font.
  return BreakLongParagraphs(text.utf8(), width, [this](std::uint32_t c) { return CharWidth(c); });
}

void TextViewBinding::ScheduleRelayout() {
  // One pending relayout is enough, because Relayout reads the state when it runs.
  if (relayout_source_ != 0) return;
  relayout_source_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, RelayoutLater, this, nullptr);
}

gboolean TextViewBinding::RelayoutLater(gpointer binding) {
  auto* self = static_cast<TextViewBinding*>(binding);
  // Cleared before relayout, so a change during it can schedule again.
  self->relayout_source_ = 0;
  self->Relayout();
  return G_SOURCE_REMOVE;
}

void TextViewBinding::OnSizeAllocate(GtkWidget*, GdkRectangle*, gpointer binding) {
  auto* self = static_cast<TextViewBinding*>(binding);
  // Only a new line width needs new breaks; other allocations are ignored.
  if (self->LineWidth() != self->laid_out_width_) self->ScheduleRelayout();
}

void TextViewBinding::OnStyleUpdated(GtkWidget* widget, gpointer binding) {
  // The style changes with every hover and focus; the measures only with the font.
  auto* self = static_cast<TextViewBinding*>(binding);
  PangoFontDescription* font = nullptr;
  // The font is compared by its string form, because the style changes far more often than the
  // font.
  gtk_style_context_get(gtk_widget_get_style_context(widget),
                        gtk_widget_get_state_flags(widget), "font", &font, nullptr);
  gchar* name = font == nullptr ? nullptr : pango_font_description_to_string(font);
  const std::string font_name = name == nullptr ? "" : name;
  g_free(name);
  if (font != nullptr) pango_font_description_free(font);
  if (font_name == self->font_name_) return;
  self->font_name_ = font_name;
  self->OnFontChanged();
}

void TextViewBinding::ReplaceChars(int start, int removed, const std::string& inserted) {
  GtkTextIter from;
  GtkTextIter to;
  gtk_text_buffer_get_iter_at_offset(buffer_, &from, start);
  if (removed > 0) {
    gtk_text_buffer_get_iter_at_offset(buffer_, &to, start + removed);
    // gtk_text_buffer_delete leaves `from` at the deletion point, so the insert below can use it.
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
  // The selection bound mark is the anchor and the insert mark the caret.
  return CharSelection{gtk_text_iter_get_offset(&anchor), gtk_text_iter_get_offset(&caret)};
}

void TextViewBinding::SelectChars(CharSelection selection) {
  GtkTextIter caret;
  GtkTextIter anchor;
  gtk_text_buffer_get_iter_at_offset(buffer_, &caret, selection.caret);
  gtk_text_buffer_get_iter_at_offset(buffer_, &anchor, selection.anchor);
  // The caret mark goes first and the anchor second, keeping the selection's direction.
  gtk_text_buffer_select_range(buffer_, &caret, &anchor);
  // Keeps the caret visible after the layer moved it.
  gtk_text_view_scroll_mark_onscreen(view_, gtk_text_buffer_get_insert(buffer_));
}

int TextViewBinding::DropOffset(GtkWidget*, int x, int y) const {
  // Where GTK's drag has put its drop mark; the point itself otherwise.
  GtkTextMark* mark = gtk_text_buffer_get_mark(buffer_, "gtk_drag_target");
  GtkTextIter drop;
  if (mark != nullptr) {
    gtk_text_buffer_get_iter_at_mark(buffer_, &drop, mark);
  } else {
    int buffer_x = 0;
    int buffer_y = 0;
    // Widget coordinates into buffer coordinates, which take scrolling into account.
    gtk_text_view_window_to_buffer_coords(view_, GTK_TEXT_WINDOW_WIDGET, x, y, &buffer_x,
                                          &buffer_y);
    gtk_text_view_get_iter_at_location(view_, &drop, buffer_x, buffer_y);
  }
  // A widget offset, display breaks included; MoveWithin maps it to bytes.
  return gtk_text_iter_get_offset(&drop);
}

GdkRectangle TextViewBinding::CaretRect() const {
  GtkTextIter insert;
  gtk_text_buffer_get_iter_at_mark(buffer_, &insert, gtk_text_buffer_get_insert(buffer_));
  GdkRectangle caret;
  gtk_text_view_get_iter_location(view_, &insert, &caret);
  gtk_text_view_buffer_to_window_coords(view_, GTK_TEXT_WINDOW_WIDGET, caret.x, caret.y, &caret.x,
                                        &caret.y);
  // A caret scrolled out of sight: the menu stays at the box.
  const int width = gtk_widget_get_allocated_width(GTK_WIDGET(view_));
  const int height = gtk_widget_get_allocated_height(GTK_WIDGET(view_));
  // The menu is placed inside the widget even when the caret lies outside it.
  caret.x = std::clamp(caret.x, 0, std::max(width - 1, 0));
  caret.y = std::clamp(caret.y, 0, std::max(height - caret.height, 0));
  return caret;
}

std::optional<std::size_t> TextViewBinding::CaretAfterLineMove(std::size_t caret, int lines) const {
  // Before realization there are no display lines to move through, so the caller gets nothing.
  if (!gtk_widget_get_realized(GTK_WIDGET(view_))) return std::nullopt;
  GtkTextIter start;
  gtk_text_buffer_get_iter_at_offset(buffer_, &start, WidgetOffsetAtByte(caret));
  GdkRectangle start_place;
  gtk_text_view_get_iter_location(view_, &start, &start_place);
  GtkTextIter moved = start;
  // Steps display lines, not paragraphs, so a wrapped paragraph takes several steps.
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
  // Same x on the new line keeps the caret's column in pixels, not in characters.
  gtk_text_view_get_iter_at_location(view_, &landed, start_place.x, moved_place.y);
  // The widget offset is mapped back through the breaks and ShownText to a layer byte.
  return ByteOffsetAt(gtk_text_iter_get_offset(&landed));
}

void TextViewBinding::OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text,
                                   gint length, gpointer binding) {
  // Same rule as the entry: the binding's own edits pass, user edits are stopped and reported.
  if (ShowingLayerState::Active()) return;
  g_signal_stop_emission_by_name(buffer, "insert-text");
  static_cast<TextViewBinding*>(binding)->ReportInsert(
      gtk_text_iter_get_offset(location),
      length < 0 ? std::string_view(text) : std::string_view(text, length));
}

void TextViewBinding::OnDeleteRange(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end,
                                    gpointer binding) {
  if (ShowingLayerState::Active()) return;
  // The range is reported as widget offsets; ReportDelete maps them to bytes.
  g_signal_stop_emission_by_name(buffer, "delete-range");
  static_cast<TextViewBinding*>(binding)->ReportDelete(gtk_text_iter_get_offset(start),
                                                       gtk_text_iter_get_offset(end));
}

void TextViewBinding::OnMarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark,
                                gpointer binding) {
  // Other marks, such as GTK's drag target mark, are not the selection.
  if (mark != gtk_text_buffer_get_insert(buffer) &&
      mark != gtk_text_buffer_get_selection_bound(buffer)) {
    return;
  }
  static_cast<TextViewBinding*>(binding)->OnWidgetSelectionChangedLater();
}

}  // namespace quillan::platform::gtk
