#include "platform/gtk/widget_css.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/charset.h"
#include "platform/styles.h"

namespace quillan::platform::gtk {
namespace {

constexpr double kDefaultPoints = 9;
constexpr double kPixelsPerInch = 96;

// A CSS string literal.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    if (c == '\n' || c == '\r') continue;
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

std::string FontDeclarations(const FontStyle& font) {
  char size[32];
  std::snprintf(size, sizeof(size), "%g", font.points);
  std::string css;
  if (!font.family.empty()) css += "font-family: " + Quoted(font.family) + ";";
  css += std::string("font-size: ") + size + "pt;";
  css += "font-weight: " + std::to_string(font.weight) + ";";
  css += font.italic ? "font-style: italic;" : "font-style: normal;";
  std::string decoration;
  if (font.underline) decoration += " underline";
  if (font.strike_out) decoration += " line-through";
  css += "text-decoration-line:" + (decoration.empty() ? std::string(" none") : decoration) + ";";
  return css;
}

std::string Rule(std::string_view selector, std::string_view declarations) {
  if (declarations.empty()) return {};
  return std::string(selector) + " {" + std::string(declarations) + "}\n";
}

std::string ColorDeclaration(std::string_view property, ColorRef color) {
  if (color == kDefaultColor) return {};
  return std::string(property) + ": " + CssColor(color) + ";";
}

// A plain background colour: the theme's gradients and images would cover it.
std::string BackgroundDeclaration(ColorRef color) {
  if (color == kDefaultColor) return {};
  return "background-color: " + CssColor(color) + "; background-image: none;";
}

}  // namespace

FontStyle FontStyleOf(const LogFont& font, bool default_gui_font, std::string_view desktop_family) {
  FontStyle style;
  if (default_gui_font) {
    style.family = std::string(desktop_family);
    return style;
  }
  const std::string face = font.FaceName();
  style.family = face.empty() ? std::string(desktop_family) : GbkToUtf8(face).utf8;
  if (font.height != 0) {
    // Negative: the character height; positive: the cell height, which the classic CJK faces
    // fill without internal leading. Either way pixels at 96 per inch.
    style.points = std::abs(static_cast<double>(font.height)) * 72.0 / kPixelsPerInch;
    style.points = std::round(style.points * 100) / 100;
  } else {
    style.points = kDefaultPoints;
  }
  if (font.weight > 0) style.weight = std::clamp((font.weight + 50) / 100 * 100, 100, 900);
  style.italic = font.italic != 0;
  style.underline = font.underline != 0;
  style.strike_out = font.strike_out != 0;
  return style;
}

std::string CssColor(ColorRef color) {
  char text[8];
  std::snprintf(text, sizeof(text), "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return text;
}

std::string WidgetStyleSheet(std::string_view name, ControlKind kind, const FontStyle& font,
                             ColorRef text, ColorRef background) {
  const std::string id = "#" + std::string(name);
  const std::string enabled = id + ":not(:disabled)";
  std::string css = Rule(id, FontDeclarations(font));
  switch (kind) {
    case ControlKind::kEdit:
      // An entry draws its own background; a text view draws it on its "text" node.
      css += Rule("entry" + enabled,
                  ColorDeclaration("color", text) + BackgroundDeclaration(background));
      css += Rule("textview" + enabled + " text",
                  ColorDeclaration("color", text) + BackgroundDeclaration(background));
      break;
    case ControlKind::kComboBox:
      css += Rule(enabled + " button",
                  ColorDeclaration("color", text) + BackgroundDeclaration(background));
      css += Rule(enabled + " entry",
                  ColorDeclaration("color", text) + BackgroundDeclaration(background));
      break;
    case ControlKind::kStatic:
      css += Rule(enabled + " label", ColorDeclaration("color", text));
      css += Rule(id, BackgroundDeclaration(background));
      break;
    case ControlKind::kWindow:
    case ControlKind::kToolbar:
      css += Rule(id, BackgroundDeclaration(background));
      css += Rule(enabled + " label", ColorDeclaration("color", text));
      break;
  }
  return css;
}

std::string_view CompactStyleSheet() {
  // The theme sizes its widgets for a 34-pixel entry; the layer's layouts are made for the
  // classic 22-pixel boxes with 9-point text. Borders stay one pixel so that a sunken box
  // still reads as one. Combo boxes drop a list below the box, as the classic ones do (the
  // theme's menu would be placed over the box, and could only be opened inside an input
  // event, not when the control opens it later). A toolbar fits the height the layer gives it
  // (a 2-pixel divider, 16-pixel pictures and a line of text: 38 pixels); pressed buttons look
  // sunken; pictures show as the image lists hold them, the hot and disabled lists being the
  // highlight, and GTK dims only a disabled button's picture that has no disabled one. The
  // focused control is marked, whatever the theme does: an edit box by its frame in the
  // selection colour, a combo box and a toolbar button by a dotted rectangle inside.
  return R"css(
entry.quillan {
  min-height: 0; min-width: 0;
  padding: 0 2px;
  border-radius: 0;
  box-shadow: none;
}
entry.quillan image { min-height: 0; min-width: 0; }
combobox.quillan button.combo,
combobox.quillan button {
  min-height: 0; min-width: 0;
  padding: 0 2px 0 3px;
  border-radius: 0;
  box-shadow: none;
}
combobox.quillan { -GtkComboBox-appears-as-list: true; }
combobox.quillan arrow { min-height: 0; min-width: 12px; }
combobox.quillan cellview { min-height: 0; }
combobox.quillan entry { padding: 0 2px; }
scrolledwindow.quillan { border-radius: 0; }
scrolledwindow.quillan scrollbar { min-width: 0; min-height: 0; }
scrolledwindow.quillan scrollbar slider { min-width: 8px; min-height: 16px; }
scrolledwindow.quillan scrollbar.vertical slider { min-width: 8px; min-height: 16px; }
scrolledwindow.quillan scrollbar.horizontal slider { min-width: 16px; min-height: 8px; }
textview.quillan text { padding: 0; }
frame.quillan > border { border-radius: 0; }
label.quillan { min-height: 0; }
toolbar.quillan {
  min-height: 0;
  padding: 0;
  border: none;
  box-shadow: none;
}
toolbar.quillan.quillan-divider {
  padding-top: 1px;
  border-top: 1px solid #a0a0a0;
  box-shadow: inset 0 1px #ffffff;
}
toolbar.quillan.quillan-raised { -GtkToolbar-button-relief: normal; }
toolbar.quillan toolbutton { -GtkToolButton-icon-spacing: 1; }
toolbar.quillan button {
  min-height: 0; min-width: 0;
  padding: 0 3px;
  border-radius: 2px;
}
toolbar.quillan button:checked {
  border-color: #8c8c8c #ffffff #ffffff #8c8c8c;
  background-color: #e8e6e3;
  background-image: none;
  box-shadow: none;
}
toolbar.quillan separator { margin: 4px 3px; }
toolbar.quillan button image { -gtk-icon-effect: none; }
toolbar.quillan button:disabled image { -gtk-icon-effect: dim; }
toolbar.quillan button:disabled image.quillan-own-disabled-picture { -gtk-icon-effect: none; }
entry.quillan:focus,
scrolledwindow.quillan.frame.quillan-focused {
  border-color: #3584e4;
  box-shadow: inset 0 0 0 1px #3584e4;
}
combobox.quillan button:focus,
toolbar.quillan button:focus {
  outline-color: #000000;
  outline-style: dotted;
  outline-width: 1px;
  outline-offset: -2px;
}
)css";
}

}  // namespace quillan::platform::gtk

namespace quillan::platform::gtk {
namespace {

// One ring of a frame: its top and left side, its bottom and right side.
struct FrameRing {
  const char* top_left;
  const char* bottom_right;
};

// The classic desktop's 3D colours.
constexpr char kFrameBlack[] = "#000000";
constexpr char kHighlight[] = "#ffffff";
constexpr char kLight[] = "#e3e3e3";
constexpr char kFace[] = "#f0f0f0";
constexpr char kShadow[] = "#a0a0a0";
constexpr char kDarkShadow[] = "#696969";

}  // namespace

std::string FrameShadowDeclaration(std::uint32_t style, std::uint32_t ex_style) {
  std::vector<FrameRing> rings;
  // From the outside in, as FrameInsets counts them.
  if ((style & (kWsThickFrame | kWsDlgFrame)) != 0 || (ex_style & kWsExDlgModalFrame) != 0) {
    rings.push_back({kLight, kDarkShadow});
    rings.push_back({kHighlight, kShadow});
    rings.push_back({kFace, kFace});
    if ((style & kWsThickFrame) != 0) rings.push_back({kFace, kFace});
  } else if ((style & kWsBorder) != 0) {
    rings.push_back({kFrameBlack, kFrameBlack});
  }
  if ((ex_style & kWsExClientEdge) != 0) {
    rings.push_back({kShadow, kHighlight});
    rings.push_back({kDarkShadow, kLight});
  }
  if ((ex_style & kWsExStaticEdge) != 0) rings.push_back({kShadow, kHighlight});
  if (rings.empty()) return {};
  // An inset shadow with spread d and offset 1 paints the d + 1 outer pixels of one side (and
  // d - 1 of the opposite one). GTK paints the later shadows over the earlier ones, so the
  // rings go from the inside out, each covering what the ones inside it paint too far out.
  std::string declaration = "box-shadow:";
  for (std::size_t depth = rings.size(); depth-- > 0;) {
    const std::string spread = std::to_string(depth) + "px ";
    declaration += depth + 1 == rings.size() ? " " : ", ";
    declaration += std::string("inset -1px -1px 0 ") + spread + rings[depth].bottom_right;
    declaration += std::string(", inset 1px 1px 0 ") + spread + rings[depth].top_left;
  }
  return declaration + ";";
}

}  // namespace quillan::platform::gtk
