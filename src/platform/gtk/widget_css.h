// The CSS that makes GTK widgets look as the layer asks: the application's compact sizes, so
// that 9-point text fits boxes 22 pixels high, and each widget's own font and colours.
#ifndef QUILLAN_PLATFORM_GTK_WIDGET_CSS_H_
#define QUILLAN_PLATFORM_GTK_WIDGET_CSS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi.h"
#include "platform/window_class.h"

namespace quillan::platform::gtk {

// The style class that every widget of the back end carries; the compact rules apply to it.
inline constexpr char kWidgetStyleClass[] = "quillan";

// A font as CSS describes it.
struct FontStyle {
  std::string family;  // UTF-8
  double points = 9;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// The font of a LogFont: the face through GBK, the size from the height at 96 pixels per inch
// (0: 9 points). The stock default GUI font shows as the desktop's own interface family at 9
// points, whatever face it names.
FontStyle FontStyleOf(const LogFont& font, bool default_gui_font, std::string_view desktop_family);

// "#rrggbb" of a colour 0x00BBGGRR.
std::string CssColor(ColorRef color);

// The style sheet of one widget, named `name` (gtk_widget_set_name), of the given kind, in
// its font and colours (kDefaultColor: the theme's).
std::string WidgetStyleSheet(std::string_view name, ControlKind kind, const FontStyle& font,
                             ColorRef text, ColorRef background);

// The application's rules that bring the theme's entries, combo boxes, scroll bars and
// frames down to the classic sizes.
std::string_view CompactStyleSheet();

// The frame a child window's styles ask for (WS_BORDER, WS_DLGFRAME, WS_THICKFRAME and the
// client, static and modal-frame edges), drawn as the classic desktop draws it in the width
// that FrameInsets gives it: a CSS box-shadow declaration of one-pixel rings, each lit at the
// top and left and shaded at the bottom and right (sunken edges the other way round). Empty
// for a window without a frame.
std::string FrameShadowDeclaration(std::uint32_t style, std::uint32_t ex_style);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_WIDGET_CSS_H_
