// Binds a GTK text widget to an edit control of the layer: shows the control's text and
// selection, reports what the mouse selects, and turns every native attempt to change the
// text (drag and drop, middle-click paste) into messages for the control, which does the
// editing itself. The context menu is the back end's own (edit_context_menu.h).
#ifndef QUILLAN_PLATFORM_GTK_TEXT_BINDING_H_
#define QUILLAN_PLATFORM_GTK_TEXT_BINDING_H_

#include <gtk/gtk.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gtk/char_messages.h"
#include "platform/gtk/display_lines.h"
#include "platform/gtk/edit_context_menu.h"
#include "platform/gtk/selection_sync.h"
#include "platform/gtk/shown_text.h"
#include "platform/gtk/signal_connections.h"
#include "platform/gtk/text_view_widget.h"
#include "platform/gtk/view.h"

namespace quillan::platform::gtk {

class TextBinding {
 public:
  TextBinding(ViewHost& host, Hwnd control, bool crlf_as_line_break);
  virtual ~TextBinding();
  TextBinding(const TextBinding&) = delete;
  TextBinding& operator=(const TextBinding&) = delete;

  // Shows the control's text (GBK); only the part that changed is replaced in the widget.
  void ShowText(std::string_view gbk);
  // Shows the control's selection [start, end) (byte offsets).
  void ShowSelection(std::size_t start, std::size_t end);
  // What the context menu offers.
  void SetEditable(bool read_only, bool password);
  // Opens the context menu below the caret, as the keyboard asks for it.
  void PopupMenuAtCaret();

  const ShownText& shown() const { return shown_; }
  const DisplayBreaks& breaks() const { return breaks_; }

 protected:
  struct CharSelection {
    int anchor = 0;
    int caret = 0;
  };

  // Where the widget shows separators that the text does not have; none by default.
  virtual DisplayBreaks BreaksFor(const ShownText&) { return DisplayBreaks(); }
  // Shows the text again with the separators BreaksFor now gives (the box's width or font
  // changed), keeping the selection.
  void Relayout();
  // Between the layer's byte offsets and the widget's character offsets.
  int WidgetOffsetAtByte(std::size_t byte_offset) const;
  std::size_t ByteOffsetAt(int widget_offset) const;

  // The widget's primitives, in characters.
  virtual void ReplaceChars(int start, int removed, const std::string& inserted) = 0;
  virtual CharSelection WidgetSelection() const = 0;
  virtual void SelectChars(CharSelection selection) = 0;
  // The text widget, and the caret's rectangle in its coordinates.
  virtual GtkWidget* Widget() const = 0;
  virtual GdkRectangle CaretRect() const = 0;

  // For the subclasses' signal handlers. A native change is reported to the control and must
  // not happen (the handler stops the signal) unless the layer's state is being shown.
  void ReportInsert(int char_offset, std::string_view utf8);
  void ReportDelete(int start, int end);
  void OnWidgetSelectionChanged();
  // The same, reported once the widget has settled: a click moves the caret and the anchor
  // one after the other, and the half-made selection between them is no news.
  void OnWidgetSelectionChangedLater();
  // A left press reports the focus the click gives; a right press opens the context menu.
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer binding);
  // Text dragged within the widget itself: GTK would insert it at the drop and then delete the
  // selection it started from, by offsets that the insertion has made stale. The move goes to
  // the control whole instead, in the control's offsets. `drop` is the widget offset of the
  // drop; answers whether the drop was such a move (and is done with).
  bool MoveWithin(GdkDragContext* context, int drop, guint time);
  // Connects the handlers of drags within the widget (the subclass tells the drop offset).
  void ConnectDragMove(GtkWidget* widget);
  virtual int DropOffset(GtkWidget* widget, int x, int y) const = 0;

  SignalConnections& signals() { return signals_; }

 private:
  EditMenuState MenuState() const;
  TextSelection ToBytes(CharSelection selection) const;
  void Show(ShownText next);
  void PostText(std::size_t at, const std::vector<CharMessage>& characters);
  static void OnDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                                 GtkSelectionData* data, guint info, guint time,
                                 gpointer binding);
  static gboolean ReportSettledSelection(gpointer binding);

  ViewHost& host_;
  const Hwnd control_;
  const bool crlf_as_line_break_;
  ShownText shown_;
  DisplayBreaks breaks_;
  std::string widget_utf8_;  // what the widget holds: the shown text and the separators
  SelectionSync selection_;
  EditMenuState menu_state_;
  EditContextMenu menu_;
  SignalConnections signals_;
  guint settle_source_ = 0;
};

// A single-line box: GtkEntry.
class EntryBinding final : public TextBinding {
 public:
  EntryBinding(ViewHost& host, Hwnd control, GtkEntry* entry);

 private:
  void ReplaceChars(int start, int removed, const std::string& inserted) override;
  CharSelection WidgetSelection() const override;
  void SelectChars(CharSelection selection) override;
  GtkWidget* Widget() const override { return GTK_WIDGET(entry_); }
  GdkRectangle CaretRect() const override;
  int DropOffset(GtkWidget* widget, int x, int y) const override;

  static void OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                           gpointer binding);
  static void OnDeleteText(GtkEditable* editable, gint start, gint end, gpointer binding);
  static void OnSelectionNotify(GObject* entry, GParamSpec* property, gpointer binding);

  GtkEntry* entry_;
};

// A multi-line box: GtkTextView (from NewBoxTextView). Paragraphs that GTK would lay out
// slowly or with hyphens are broken into display lines by the box (display_lines.h).
class TextViewBinding final : public TextBinding, public DisplayMap {
 public:
  TextViewBinding(ViewHost& host, Hwnd control, GtkTextView* view);
  ~TextViewBinding() override;

  // The box's width in pixels as the layer has it, for the layout before GTK gives the
  // widget its size.
  void SetWidthHint(int pixels);
  // The widget's font changed: characters are measured again.
  void OnFontChanged();

  int WidgetOffsetOf(int text_offset) const override;
  int TextOffsetOf(int widget_offset) const override;
  int TextLength() const override;
  std::string TextBetween(int start, int end) const override;

  // Where the caret lands when moved by `lines` display lines from byte offset `caret`,
  // keeping its horizontal place; nothing before the view has been laid out.
  std::optional<std::size_t> CaretAfterLineMove(std::size_t caret, int lines) const;

 private:
  void ReplaceChars(int start, int removed, const std::string& inserted) override;
  CharSelection WidgetSelection() const override;
  void SelectChars(CharSelection selection) override;
  GtkWidget* Widget() const override { return GTK_WIDGET(view_); }
  GdkRectangle CaretRect() const override;
  int DropOffset(GtkWidget* widget, int x, int y) const override;

  static void OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text, gint length,
                           gpointer binding);
  static void OnDeleteRange(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end,
                            gpointer binding);
  static void OnMarkSet(GtkTextBuffer* buffer, GtkTextIter* location, GtkTextMark* mark,
                        gpointer binding);
  static void OnSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer binding);
  static void OnStyleUpdated(GtkWidget* widget, gpointer binding);
  static gboolean RelayoutLater(gpointer binding);

  DisplayBreaks BreaksFor(const ShownText& text) override;
  // The width a display line may take, in Pango units; 0 when the box does not wrap.
  int LineWidth() const;
  int CharWidth(std::uint32_t c);
  void ScheduleRelayout();

  GtkTextView* view_;
  GtkTextBuffer* buffer_;
  std::string font_name_;  // the font the characters were measured in
  int width_hint_ = 0;
  int laid_out_width_ = 0;
  guint relayout_source_ = 0;
  PangoLayout* measure_ = nullptr;
  std::vector<int> narrow_widths_;  // by code point below 0x10000, -1 until measured
  std::unordered_map<std::uint32_t, int> wide_widths_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_TEXT_BINDING_H_
