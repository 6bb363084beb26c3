/*
 * Gives the multi-line box's GtkTextView an accessible object whose AtkText methods work in the
 * box's text offsets instead of the widget's, which may include separators the text lacks. A
 * subclass of GTK's text view accessible type replaces the text interface. Each replacement looks
 * up the DisplayMap stored on the widget, turns incoming offsets into widget offsets, calls GTK's
 * own implementation, then maps returned offsets back and reads any returned text from the map.
 * With no map set, each call goes straight to GTK's implementation. NewBoxTextView creates the
 * widget with its map, and SetDisplayMap replaces or clears it.
 */
#include "platform/gtk/text_view_widget.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <functional>

namespace quillan::platform::gtk {
namespace {

// Key under which the widget's object data holds the DisplayMap pointer; written by SetDisplayMap,
// read by MapOf.
constexpr char kMapKey[] = "quillan-display-map";

// Null when the accessible has no widget or the widget has no map stored; callers then fall back
// on GTK's implementation.
const DisplayMap* MapOf(AtkText* text) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(text));
  if (widget == nullptr) return nullptr;
  return static_cast<const DisplayMap*>(g_object_get_data(G_OBJECT(widget), kMapKey));
}

// GTK's own implementation, which works in the widget's offsets.
AtkTextIface* widget_text = nullptr;

// Returns a newly allocated, nul-terminated copy that the ATK caller frees with g_free.
gchar* Copy(const std::string& text) { return g_strndup(text.data(), text.size()); }

// Here start and end are already box-text offsets, so they go to TextBetween unchanged; an end of
// -1 reads to the end.
gchar* GetText(AtkText* text, gint start, gint end) {
  const DisplayMap* map = MapOf(text);
  if (map == nullptr) return widget_text->get_text(text, start, end);
  return Copy(map->TextBetween(start, end));
}

gint GetCharacterCount(AtkText* text) {
  const DisplayMap* map = MapOf(text);
  return map == nullptr ? widget_text->get_character_count(text) : map->TextLength();
}

// GTK reports the caret in widget offsets, so it is mapped back; if one separator comes before the
// caret, widget offset 11 becomes text offset 10.
gint GetCaretOffset(AtkText* text) {
  const DisplayMap* map = MapOf(text);
  const gint offset = widget_text->get_caret_offset(text);
  return map == nullptr ? offset : map->TextOffsetOf(offset);
}

// The requested offset is in the box's text and becomes a widget offset before GTK moves the
// caret.
gboolean SetCaretOffset(AtkText* text, gint offset) {
  const DisplayMap* map = MapOf(text);
  return widget_text->set_caret_offset(text, map == nullptr ? offset : map->WidgetOffsetOf(offset));
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
  const DisplayMap* map = MapOf(text);
  return widget_text->get_character_at_offset(text,
                                              map == nullptr ? offset : map->WidgetOffsetOf(offset));
}

// GTK's selected text may contain separators, so it is freed and replaced by the box's text
// between the mapped bounds.
gchar* GetSelection(AtkText* text, gint number, gint* start, gint* end) {
  gchar* selected = widget_text->get_selection(text, number, start, end);
  const DisplayMap* map = MapOf(text);
  if (map == nullptr) return selected;
  g_free(selected);
  *start = map->TextOffsetOf(*start);
  *end = map->TextOffsetOf(*end);
  // A selection that is empty after mapping gives null rather than an empty string.
  return *start == *end ? nullptr : Copy(map->TextBetween(*start, *end));
}

// Both bounds are turned into widget offsets before GTK selects; without a map they pass
// unchanged.
gboolean AddSelection(AtkText* text, gint start, gint end) {
  const DisplayMap* map = MapOf(text);
  if (map != nullptr) {
    start = map->WidgetOffsetOf(start);
    end = map->WidgetOffsetOf(end);
  }
  return widget_text->add_selection(text, start, end);
}

gboolean SetSelection(AtkText* text, gint number, gint start, gint end) {
  const DisplayMap* map = MapOf(text);
  if (map != nullptr) {
    start = map->WidgetOffsetOf(start);
    end = map->WidgetOffsetOf(end);
  }
  return widget_text->set_selection(text, number, start, end);
}

void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coords) {
  const DisplayMap* map = MapOf(text);
  widget_text->get_character_extents(text, map == nullptr ? offset : map->WidgetOffsetOf(offset),
                                     x, y, width, height, coords);
}

// A negative offset means GTK found no character at the point; it is returned unmapped because it
// names no position.
gint GetOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coords) {
  const gint offset = widget_text->get_offset_at_point(text, x, y, coords);
  const DisplayMap* map = MapOf(text);
  return map == nullptr || offset < 0 ? offset : map->TextOffsetOf(offset);
}

void GetRangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords,
                     AtkTextRectangle* rectangle) {
  const DisplayMap* map = MapOf(text);
  if (map != nullptr) {
    start = map->WidgetOffsetOf(start);
    end = map->WidgetOffsetOf(end);
  }
  widget_text->get_range_extents(text, start, end, coords, rectangle);
}

// Only the run's bounds are mapped back to text offsets; the attribute set GTK built is returned
// as is.
AtkAttributeSet* GetRunAttributes(AtkText* text, gint offset, gint* start, gint* end) {
  const DisplayMap* map = MapOf(text);
  AtkAttributeSet* attributes = widget_text->get_run_attributes(
      text, map == nullptr ? offset : map->WidgetOffsetOf(offset), start, end);
  if (map != nullptr) {
    *start = map->TextOffsetOf(*start);
    *end = map->TextOffsetOf(*end);
  }
  return attributes;
}

// A piece of the text around an offset (a word, a line, ...): GTK finds it in the widget, and
// it is read back from the box's text.
gchar* Around(AtkText* text, gint offset, gint* start, gint* end,
              const std::function<gchar*(gint)>& find) {
  const DisplayMap* map = MapOf(text);
  if (map == nullptr) return find(offset);
  // The string GTK finds is in widget text, so it is discarded; only the bounds it wrote through
  // start and end are kept, mapped, and used to read the box's text.
  g_free(find(map->WidgetOffsetOf(offset)));
  *start = map->TextOffsetOf(*start);
  *end = map->TextOffsetOf(*end);
  return Copy(map->TextBetween(*start, *end));
}

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                         gint* end) {
  // The lambda writes through the caller's start and end pointers, which Around then reads back
  // after the call.
  return Around(text, offset, start, end, [&](gint at) {
    return widget_text->get_string_at_offset(text, at, granularity, start, end);
  });
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                       gint* end) {
  return Around(text, offset, start, end, [&](gint at) {
    return widget_text->get_text_at_offset(text, at, boundary, start, end);
  });
}

gchar* GetTextBeforeOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                           gint* end) {
  return Around(text, offset, start, end, [&](gint at) {
    return widget_text->get_text_before_offset(text, at, boundary, start, end);
  });
}

gchar* GetTextAfterOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                          gint* end) {
  return Around(text, offset, start, end, [&](gint at) {
    return widget_text->get_text_after_offset(text, at, boundary, start, end);
  });
}

}  // namespace
}  // namespace quillan::platform::gtk

// GObject types, with C linkage names as GObject expects of them.
extern "C" {

// Instance and class structs add nothing to GTK's text view accessible; all behaviour comes from
// the text interface set up below.
struct QuillanBoxTextViewAccessible {
  GtkTextViewAccessible parent;
};
struct QuillanBoxTextViewAccessibleClass {
  GtkTextViewAccessibleClass parent_class;
};

static void quillan_box_text_view_accessible_text_init(AtkTextIface* iface) {
  using namespace quillan::platform::gtk;
  // Keeps the parent type's text interface so every override can delegate to GTK; it is one global
  // shared by all instances, set when the interface is initialized.
  widget_text = static_cast<AtkTextIface*>(g_type_interface_peek_parent(iface));
  iface->get_text = GetText;
  iface->get_character_count = GetCharacterCount;
  iface->get_caret_offset = GetCaretOffset;
  iface->set_caret_offset = SetCaretOffset;
  iface->get_character_at_offset = GetCharacterAtOffset;
  iface->get_selection = GetSelection;
  iface->add_selection = AddSelection;
  iface->set_selection = SetSelection;
  iface->get_character_extents = GetCharacterExtents;
  iface->get_offset_at_point = GetOffsetAtPoint;
  iface->get_range_extents = GetRangeExtents;
  iface->get_run_attributes = GetRunAttributes;
  iface->get_string_at_offset = GetStringAtOffset;
  iface->get_text_at_offset = GetTextAtOffset;
  iface->get_text_before_offset = GetTextBeforeOffset;
  iface->get_text_after_offset = GetTextAfterOffset;
  iface->get_bounded_ranges = nullptr;
}

G_DEFINE_TYPE_WITH_CODE(QuillanBoxTextViewAccessible, quillan_box_text_view_accessible,
                        GTK_TYPE_TEXT_VIEW_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT,
                                              quillan_box_text_view_accessible_text_init))

static void quillan_box_text_view_accessible_class_init(QuillanBoxTextViewAccessibleClass*) {}
static void quillan_box_text_view_accessible_init(QuillanBoxTextViewAccessible*) {}

struct QuillanBoxTextView {
  GtkTextView parent;
};
struct QuillanBoxTextViewClass {
  GtkTextViewClass parent_class;
};

G_DEFINE_TYPE(QuillanBoxTextView, quillan_box_text_view, GTK_TYPE_TEXT_VIEW)

static void quillan_box_text_view_class_init(QuillanBoxTextViewClass* klass) {
  // Makes each QuillanBoxTextView create the accessible subclass above instead of GTK's default
  // text view accessible.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass),
                                       quillan_box_text_view_accessible_get_type());
}
static void quillan_box_text_view_init(QuillanBoxTextView*) {}

}  // extern "C"

namespace quillan::platform::gtk {

// The map is stored before the widget is returned, so the accessible object finds it from the
// first query.
GtkWidget* NewBoxTextView(const DisplayMap* map) {
  GtkWidget* view = GTK_WIDGET(g_object_new(quillan_box_text_view_get_type(), nullptr));
  SetDisplayMap(view, map);
  return view;
}

void SetDisplayMap(GtkWidget* view, const DisplayMap* map) {
  // The const_cast is needed only because object data is untyped; MapOf casts back to a const
  // pointer and never writes through it.
  g_object_set_data(G_OBJECT(view), kMapKey, const_cast<DisplayMap*>(map));
}

}  // namespace quillan::platform::gtk
