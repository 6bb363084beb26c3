/*
 * Builds and updates the widget of an EDIT control: a GtkEntry when the style lacks ES_MULTILINE,
 * otherwise a text view inside a scrolled window. A TextBinding (an EntryBinding or a
 * TextViewBinding) connects the widget to the control. The view pushes style, text and selection
 * into that binding, reading them from the control's style, window text and EM_ messages. The
 * widget kind is fixed at construction, so NeedsRebuild reports true once ES_MULTILINE changes.
 * Line moves and the width hint go through the TextViewBinding pointer, which is kept next to the
 * owning binding_.
 */
#include "platform/gtk/edit_view.h"

#include <algorithm>
#include <string>

#include "platform/charset.h"
#include "platform/control_messages.h"
#include "platform/message_queue.h"
#include "platform/gtk/text_view_widget.h"
#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

bool IsMultiline(std::uint32_t style) { return (style & kEsMultiLine) != 0; }

// WS_BORDER or any of the three edge extended styles gives the widget its frame.
bool HasBorder(std::uint32_t style, std::uint32_t ex_style) {
  return (style & kWsBorder) != 0 ||
         (ex_style & (kWsExClientEdge | kWsExStaticEdge | kWsExDlgModalFrame)) != 0;
}

// Right wins over center when both are set, and neither gives left (0.0).
float AlignmentOf(std::uint32_t style) {
  if ((style & kEsRight) != 0) return 1.0f;
  if ((style & kEsCenter) != 0) return 0.5f;
  return 0.0f;
}

// The password character as the desktop shows it, 0 for none.
gunichar PasswordCharOf(Hwnd hwnd) {
  // The control reports a single byte, converted from GBK to UTF-8; the first code point of the
  // result is the character. A zero byte means no password character.
  const auto byte = static_cast<char>(SendMessage(hwnd, kEmGetPasswordChar, 0, 0) & 0xFF);
  if (byte == 0) return 0;
  const std::string shown = GbkToUtf8(std::string(1, byte)).utf8;
  return g_utf8_get_char(shown.c_str());
}

// Class put on the scrolled window while its text view has the focus, so the style sheet can draw
// the frame as focused.
constexpr char kFocusedClass[] = "quillan-focused";

}  // namespace

gboolean EditView::OnTextViewFocus(GtkWidget*, GdkEventFocus* event, gpointer scrolled) {
  GtkStyleContext* context = gtk_widget_get_style_context(GTK_WIDGET(scrolled));
  if (event->in) {
    gtk_style_context_add_class(context, kFocusedClass);
  } else {
    gtk_style_context_remove_class(context, kFocusedClass);
  }
  // FALSE lets the text view's own focus handlers run as well.
  return FALSE;
}

EditView::EditView(ViewHost& host, Hwnd hwnd) : View(host, hwnd), multiline_(IsMultiline(Style())) {
  if (multiline_) {
    text_view_ = NewBoxTextView(nullptr);
    scrolled_ = gtk_scrolled_window_new(nullptr, nullptr);
    // Scroll bars take their own space instead of overlaying the text.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled_), FALSE);
    gtk_container_add(GTK_CONTAINER(scrolled_), text_view_);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(text_view_), 2);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(text_view_), 2);
    gtk_widget_show(text_view_);
    Adopt(text_view_);
    SetWidgets(scrolled_, text_view_, text_view_);
    // The frame is the scrolled window's, the focus the text view's: the frame shows it.
    signals().Connect(text_view_, "focus-in-event", G_CALLBACK(OnTextViewFocus), scrolled_);
    signals().Connect(text_view_, "focus-out-event", G_CALLBACK(OnTextViewFocus), scrolled_);
    // text_view_binding_ points, without owning it, to the object that binding_ owns. It stays
    // null for a single-line box, which is how the other methods tell the two kinds apart.
    auto binding = std::make_unique<TextViewBinding>(host, hwnd, GTK_TEXT_VIEW(text_view_));
    text_view_binding_ = binding.get();
    binding_ = std::move(binding);
  } else {
    entry_ = gtk_entry_new();
    // The theme's minimum width (150 pixels and more) would outgrow narrow boxes.
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 0);
    SetWidgets(entry_, entry_, entry_);
    binding_ = std::make_unique<EntryBinding>(host, hwnd, GTK_ENTRY(entry_));
  }
}

GtkWidget* EditView::focus_widget() const { return multiline_ ? text_view_ : entry_; }

bool EditView::NeedsRebuild() const {
  return View::NeedsRebuild() || IsMultiline(Style()) != multiline_;
}

void EditView::GrabFocus(GtkWidget* widget) {
  // The layer decides what is selected when a box gets the focus, not the theme.
  if (widget == entry_) {
    // A plain focus grab on a GtkEntry selects its whole text; this call keeps the selection as
    // the layer set it.
    gtk_entry_grab_focus_without_selecting(GTK_ENTRY(entry_));
  } else {
    gtk_widget_grab_focus(widget);
  }
}

std::optional<std::size_t> EditView::CaretAfterLineMove(std::size_t caret, int lines) {
  if (text_view_binding_ == nullptr) return std::nullopt;
  // The text must be the layer's current one before the view can tell where lines are.
  ApplyText();
  return text_view_binding_->CaretAfterLineMove(caret, lines);
}

void EditView::PopupContextMenu() {
  GtkWidget* widget = focus_widget();
  // An unrealized or insensitive widget gets no menu, so the request is dropped.
  if (!gtk_widget_get_realized(widget) || !gtk_widget_get_sensitive(widget)) return;
  binding_->PopupMenuAtCaret();
}

void EditView::ApplyOwn(WindowChange change) {
  switch (change) {
    case WindowChange::kStyle:
    // A new password character only matters to the entry's visibility settings, so the whole style
    // is reapplied.
    case WindowChange::kPasswordChar:
      ApplyStyle();
      break;
    case WindowChange::kText:
      // The selection is shown again after the text, because replacing the text can change the
      // widget's selection.
      ApplyText();
      ApplySelection();
      break;
    case WindowChange::kSelection:
      ApplySelection();
      break;
    case WindowChange::kGeometry:
      if (text_view_binding_ != nullptr) text_view_binding_->SetWidthHint(WindowRect().Width());
      break;
    default:
      break;
  }
}

void EditView::ApplyStyle() {
  const std::uint32_t style = Style();
  const bool read_only = (style & kEsReadOnly) != 0;
  const bool bordered = HasBorder(style, ExStyle());
  if (entry_ != nullptr) {
    const gunichar password_char = (style & kEsPassword) != 0 ? PasswordCharOf(hwnd()) : 0;
    gtk_entry_set_visibility(GTK_ENTRY(entry_), password_char == 0);
    // The invisible character is set only when there is one; with 0 the entry is made visible
    // instead.
    if (password_char != 0) gtk_entry_set_invisible_char(GTK_ENTRY(entry_), password_char);
    gtk_editable_set_editable(GTK_EDITABLE(entry_), !read_only);
    gtk_entry_set_alignment(GTK_ENTRY(entry_), AlignmentOf(style));
    gtk_entry_set_has_frame(GTK_ENTRY(entry_), bordered);
    binding_->SetEditable(read_only, password_char != 0);
    return;
  }
  GtkTextView* view = GTK_TEXT_VIEW(text_view_);
  gtk_text_view_set_editable(view, !read_only);
  // A read-only box still shows where its caret is: the keyboard moves and selects there.
  gtk_text_view_set_cursor_visible(view, TRUE);
  // Either WS_HSCROLL or ES_AUTOHSCROLL turns wrapping off; otherwise lines wrap at words, and
  // inside a word when it does not fit.
  const bool scrolls_sideways = (style & (kWsHScroll | kEsAutoHScroll)) != 0;
  gtk_text_view_set_wrap_mode(view, scrolls_sideways ? GTK_WRAP_NONE : GTK_WRAP_WORD_CHAR);
  const float alignment = AlignmentOf(style);
  gtk_text_view_set_justification(view, alignment == 0.0f   ? GTK_JUSTIFY_LEFT
                                        : alignment == 1.0f ? GTK_JUSTIFY_RIGHT
                                                            : GTK_JUSTIFY_CENTER);
  // Without a scroll bar the box still scrolls to its caret, as the classic box does.
  const GtkPolicyType vertical =
      (style & kWsVScroll) != 0 ? GTK_POLICY_ALWAYS : GTK_POLICY_EXTERNAL;
  // WS_HSCROLL always shows the horizontal bar, and ES_AUTOHSCROLL alone scrolls without one. With
  // neither, the text wraps, so the box never scrolls sideways.
  const GtkPolicyType horizontal = (style & kWsHScroll) != 0 ? GTK_POLICY_ALWAYS
                                   : scrolls_sideways        ? GTK_POLICY_EXTERNAL
                                                             : GTK_POLICY_NEVER;
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled_), horizontal, vertical);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled_),
                                      bordered ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
  // A multi-line box never takes a password character, whatever its style.
  binding_->SetEditable(read_only, /*password=*/false);
}

void EditView::ApplyText() {
  // The width hint is refreshed before the text, so the binding has the current width when it
  // takes the new text.
  if (text_view_binding_ != nullptr) text_view_binding_->SetWidthHint(WindowRect().Width());
  binding_->ShowText(GetWindowText(hwnd()));
}

void EditView::ApplySelection() {
  int start = 0;
  int end = 0;
  // EM_GETSEL fills the two ints through the pointers passed in WPARAM and LPARAM.
  SendMessage(hwnd(), kEmGetSel, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
  // Negative positions are clamped to zero before the conversion to size_t, which would otherwise
  // turn them into huge offsets.
  binding_->ShowSelection(static_cast<std::size_t>(std::max(start, 0)),
                          static_cast<std::size_t>(std::max(end, 0)));
}

}  // namespace quillan::platform::gtk
