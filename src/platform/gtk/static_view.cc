/*
 * Shows a STATIC control as a GtkLabel inside a GtkFrame. ApplyOwn routes the window layer's
 * style, text and geometry changes to ApplyStyle, ApplyText and FitLines. The frame's shadow
 * stands for the border styles and the label's alignment for the SS_ type bits. The label's line
 * count is fitted to the window's height, so long text ends in an ellipsis. Text comes from the
 * window, loses its '&' prefixes unless SS_NOPREFIX is set, and is converted from GBK to UTF-8.
 */
#include "platform/gtk/static_view.h"

#include <algorithm>

#include "platform/charset.h"
#include "platform/control_messages.h"
#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

// Only the left, centre and right types show their text; any other type, such as the etched frame,
// shows an empty label.
bool ShowsText(std::uint32_t style) {
  const std::uint32_t type = style & kSsTypeMask;
  return type == kSsLeft || type == kSsCenter || type == kSsRight;
}

}  // namespace

std::string ShownStaticText(std::string_view text, bool no_prefix) {
  if (no_prefix) return std::string(text);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An '&' is skipped and the character after it kept: "&&" keeps one '&', and "a&b" gives "ab".
    if (text[i] == '&') {
      // A lone '&' at the very end is dropped.
      if (i + 1 == text.size()) break;
      ++i;
    }
    shown.push_back(text[i]);
  }
  return shown;
}

StaticView::StaticView(ViewHost& host, Hwnd hwnd)
    : View(host, hwnd), frame_(gtk_frame_new(nullptr)), label_(gtk_label_new(nullptr)) {
  // Wrapping at words, or inside a word that is too long, together with end ellipsizing and the
  // line count set by FitLines keeps the text inside the rectangle.
  gtk_label_set_line_wrap(GTK_LABEL(label_), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label_), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_END);
  gtk_container_add(GTK_CONTAINER(frame_), label_);
  gtk_widget_show(label_);
  Adopt(label_);
  SetWidgets(frame_, frame_, label_);
  // Connected after the default handler, so the label's new font is already in place when FitLines
  // measures it.
  signals().Connect(label_, "style-updated", G_CALLBACK(OnStyleUpdated), this, /*after=*/true);
}

void StaticView::ApplyOwn(WindowChange change) {
  switch (change) {
    // A style change can switch between text and non-text types or toggle SS_NOPREFIX, so the text
    // is applied again.
    case WindowChange::kStyle:
      ApplyStyle();
      ApplyText();
      break;
    case WindowChange::kText:
      ApplyText();
      break;
    case WindowChange::kGeometry:
      // A new height can hold a different number of lines.
      FitLines();
      break;
    default:
      break;
  }
}

void StaticView::FitLines() {
  PangoContext* context = gtk_widget_get_pango_context(label_);
  PangoFontMetrics* metrics =
      pango_context_get_metrics(context, pango_context_get_font_description(context), nullptr);
  // The line height is ascent plus descent, turned from Pango units into pixels.
  const int line_height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) +
                                       pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  const int height = WindowRect().Height();
  // Example: 40 pixels high with 17-pixel lines gives 2 lines. A zero line height, or a box lower
  // than one line, still gets 1 line.
  gtk_label_set_lines(GTK_LABEL(label_), std::max(1, line_height > 0 ? height / line_height : 1));
}

void StaticView::OnStyleUpdated(GtkWidget*, gpointer view) {
  static_cast<StaticView*>(view)->FitLines();
}

void StaticView::ApplyStyle() {
  const std::uint32_t style = Style();
  const std::uint32_t ex_style = ExStyle();
  GtkShadowType shadow = GTK_SHADOW_NONE;
  // The etched frame type wins over every border bit; after it, sunken and edge styles come before
  // the modal frame, and WS_BORDER comes last.
  if ((style & kSsTypeMask) == kSsEtchedFrame) {
    shadow = GTK_SHADOW_ETCHED_IN;
  } else if ((style & kSsSunken) != 0 || (ex_style & (kWsExStaticEdge | kWsExClientEdge)) != 0) {
    shadow = GTK_SHADOW_IN;
  } else if ((ex_style & kWsExDlgModalFrame) != 0) {
    shadow = GTK_SHADOW_OUT;
  } else if ((style & kWsBorder) != 0) {
    // A thin line all round.
    shadow = GTK_SHADOW_IN;
  }
  gtk_frame_set_shadow_type(GTK_FRAME(frame_), shadow);
  const std::uint32_t type = style & kSsTypeMask;
  // xalign places the block of lines and justify aligns the lines within it, so both follow the
  // same type bits.
  const float x = type == kSsCenter ? 0.5f : type == kSsRight ? 1.0f : 0.0f;
  gtk_label_set_xalign(GTK_LABEL(label_), x);
  gtk_label_set_justify(GTK_LABEL(label_), type == kSsCenter  ? GTK_JUSTIFY_CENTER
                                           : type == kSsRight ? GTK_JUSTIFY_RIGHT
                                                              : GTK_JUSTIFY_LEFT);
  // The classic static writes from its top edge; SS_CENTERIMAGE centres it vertically.
  gtk_label_set_yalign(GTK_LABEL(label_), (style & kSsCenterImage) != 0 ? 0.5f : 0.0f);
  // Filling the frame lets the label's xalign and yalign place the text anywhere in the rectangle,
  // not just in a label-sized box.
  gtk_widget_set_valign(label_, GTK_ALIGN_FILL);
  gtk_widget_set_halign(label_, GTK_ALIGN_FILL);
}

void StaticView::ApplyText() {
  const std::uint32_t style = Style();
  const std::string text =
      ShowsText(style)
          ? GbkToUtf8(ShownStaticText(GetWindowText(hwnd()), (style & kSsNoPrefix) != 0)).utf8
          : std::string();
  // Equal text leaves the label untouched, which is the common case when only the style changed.
  if (text != gtk_label_get_text(GTK_LABEL(label_))) {
    gtk_label_set_text(GTK_LABEL(label_), text.c_str());
  }
}

}  // namespace quillan::platform::gtk
