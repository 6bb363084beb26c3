// Fonts and colours of the layer as CSS for GTK widgets.
#include "platform/gtk/widget_css.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/styles.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

// Builds a LogFont from a height and GBK face bytes; strncpy writes at most size - 1 bytes, so a
// long face is cut off instead of overrunning the array, and its last element is never written.
LogFont Font(std::int32_t height, const char* gbk_face) {
  LogFont font;
  font.height = height;
  std::strncpy(font.face_name.data(), gbk_face, font.face_name.size() - 1);
  return font;
}

// True when part occurs anywhere in text.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(WidgetCssTest, TheDefaultGuiFontIsTheDesktopsFamilyAtNinePoints) {
  LogFont simsun = Font(-12, "\xCB\xCE\xCC\xE5");  // 宋体
  // For the default GUI font the face and height are ignored: the family is the desktop's, at 9
  // points, weight 400, with no italic, underline or strike-out.
  EXPECT_EQ(FontStyleOf(simsun, /*default_gui_font=*/true, "Cantarell"),
            (FontStyle{"Cantarell", 9, 400, false, false, false}));
}

TEST(WidgetCssTest, OtherFontsFollowTheirLogFont) {
  struct Case {
    LogFont font;
    FontStyle style;
  };
  LogFont heavy = Font(-16, "\xBA\xDA\xCC\xE5");  // 黑体, 16 pixels = 12 points
  heavy.weight = 700;
  heavy.italic = 1;
  heavy.underline = 1;
  heavy.strike_out = 1;
  // A positive height of 20 comes out as 15 points, the same 3/4 ratio as the negative 16 giving
  // 12, and a weight of 340 comes out as 300.
  LogFont light = Font(20, "Arial");
  light.weight = 340;
  // The GBK face comes out as a UTF-8 family; a zero height and empty face fall back to the given
  // family at 9 points.
  const Case cases[] = {
      {heavy, {"黑体", 12, 700, true, true, true}},
      {light, {"Arial", 15, 300, false, false, false}},
      {Font(0, ""), {"Sans", 9, 400, false, false, false}},
  };
  for (const Case& c : cases) {
    // The expected family names the failing case.
    EXPECT_EQ(FontStyleOf(c.font, false, "Sans"), c.style) << c.style.family;
  }
}

TEST(WidgetCssTest, StyleSheetsNameTheWidgetAndItsParts) {
  // A family with quotes, a fractional size and strike-out off, to check escaping and number
  // formatting.
  const FontStyle font{"Noto \"Sans\"", 10.5, 700, true, true, false};
  const std::string edit = WidgetStyleSheet("quillan-7", ControlKind::kEdit, font,
                                            RgbColor(0x12, 0x34, 0x56), RgbColor(255, 255, 255));
  // Quotes in the family are escaped with backslashes, 10.5 stays fractional, and with strike-out
  // off only underline appears in text-decoration-line; the font rule is keyed by the widget's id
  // alone.
  EXPECT_TRUE(Has(edit,
                  "#quillan-7 {font-family: \"Noto \\\"Sans\\\"\";font-size: 10.5pt;"
                  "font-weight: 700;font-style: italic;text-decoration-line: underline;}"))
      << edit;
  // Colours print as lowercase #rrggbb; background-image is set to none so a theme image cannot
  // cover the colour, and :not(:disabled) leaves disabled widgets to the theme.
  EXPECT_TRUE(Has(edit,
                  "entry#quillan-7:not(:disabled) {color: #123456;"
                  "background-color: #ffffff; background-image: none;}"))
      << edit;
  // A multi-line edit sets the colour on the textview's text node as well.
  EXPECT_TRUE(Has(edit, "textview#quillan-7:not(:disabled) text {color: #123456;")) << edit;

  const std::string combo = WidgetStyleSheet("quillan-8", ControlKind::kComboBox, font,
                                             kDefaultColor, RgbColor(0, 0, 255));
  // For a combo box the background colour goes on its button part.
  EXPECT_TRUE(Has(combo, "#quillan-8:not(:disabled) button {background-color: #0000ff;")) << combo;
  // With the default text colour no color declaration is written at all.
  EXPECT_FALSE(Has(combo, "{color: #")) << "the theme's text colour stays";

  const std::string label =
      WidgetStyleSheet("quillan-9", ControlKind::kStatic, font, kDefaultColor, kDefaultColor);
  // A static with both colours default gets no background declaration.
  EXPECT_FALSE(Has(label, "background")) << "no background of its own: the parent's shows";
}

TEST(WidgetCssTest, CompactRulesLetBoxesFitTwentyTwoPixels) {
  const std::string sheet(CompactStyleSheet());
  // The compact sheet targets widgets carrying the quillan class and lifts the minimum height.
  EXPECT_TRUE(Has(sheet, "entry.quillan {\n  min-height: 0;"));
  EXPECT_TRUE(Has(sheet, "combobox.quillan button {\n  min-height: 0;"));
  EXPECT_TRUE(Has(sheet, "-GtkComboBox-appears-as-list: true;")) << "a list below the box";
}

// A rule GTK cannot parse is dropped with a warning on every start, and the widgets keep the
// theme's sizes: the toolbar would then outgrow the layer's 38 pixels.
TEST(WidgetCssTest, CompactRulesParseWithoutErrors) {
  // The style properties named in the sheet belong to these classes.
  g_type_ensure(GTK_TYPE_COMBO_BOX);
  g_type_ensure(GTK_TYPE_TOOLBAR);
  g_type_ensure(GTK_TYPE_TOOL_BUTTON);
  // The provider reports each rule it cannot parse through its parsing-error signal, which is
  // collected below.
  GtkCssProvider* provider = gtk_css_provider_new();
  std::vector<std::string> errors;
  // The unary + turns the capture-less lambda into a plain function pointer for G_CALLBACK; each
  // error is recorded as its 1-based start line and the message.
  g_signal_connect(provider, "parsing-error",
                   G_CALLBACK(+[](GtkCssProvider*, GtkCssSection* section, GError* error,
                                  std::vector<std::string>* found) {
                     found->push_back(std::to_string(gtk_css_section_get_start_line(section) + 1) +
                                      ": " + error->message);
                   }),
                   &errors);
  // A string_view need not end in a null byte, so its size is passed explicitly.
  const std::string_view sheet = CompactStyleSheet();
  // No GError is asked for; the errors vector is expected to hold everything reported during this
  // load call.
  gtk_css_provider_load_from_data(provider, sheet.data(), static_cast<gssize>(sheet.size()),
                                  nullptr);
  g_object_unref(provider);
  // An empty vector means every rule in the sheet parsed.
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST(WidgetCssTest, FramesAreRingsAsWideAsTheirInsetsAndParse) {
  struct Case {
    const char* name;
    std::uint32_t style;
    std::uint32_t ex_style;
    // The rings' top-left colours, from the outside in.
    std::vector<std::string> rings;
  };
  const Case cases[] = {
      {"none", 0, 0, {}},
      {"thin border", kWsBorder, 0, {"#000000"}},
      {"static edge", 0, kWsExStaticEdge, {"#a0a0a0"}},
      {"client edge", 0, kWsExClientEdge, {"#a0a0a0", "#696969"}},
      {"modal frame", 0, kWsExDlgModalFrame, {"#e3e3e3", "#ffffff", "#f0f0f0"}},
      {"thick frame", kWsThickFrame, 0, {"#e3e3e3", "#ffffff", "#f0f0f0", "#f0f0f0"}},
      {"border and client edge", kWsBorder, kWsExClientEdge, {"#000000", "#a0a0a0", "#696969"}},
  };
  for (const Case& c : cases) {
    // The frame is drawn as one inset box-shadow per ring, in a single declaration.
    const std::string declaration = FrameShadowDeclaration(c.style, c.ex_style);
    std::vector<std::string> spreads;
    // Listed from the inside out, ring k spreading k pixels.
    std::vector<std::string> rings;
    // Finds every shadow with the 16-character prefix "inset 1px 1px 0 "; the spread number starts
    // right after it and runs up to "px", and the colour is the 7 characters from the next '#'.
    for (std::size_t at = declaration.find("inset 1px 1px 0 "); at != std::string::npos;
         at = declaration.find("inset 1px 1px 0 ", at + 1)) {
      const std::size_t colour = declaration.find('#', at);
      // Each find is inserted at the front, so both vectors end up in reverse declaration order.
      rings.insert(rings.begin(), declaration.substr(colour, 7));
      spreads.insert(spreads.begin(),
                     declaration.substr(at + 16, declaration.find("px", at + 16) - at - 16));
    }
    for (std::size_t k = 0; k < spreads.size(); ++k) {
      // In that order ring k spreads k pixels: a client edge gives spreads "0" and "1".
      EXPECT_EQ(spreads[k], std::to_string(k)) << c.name;
    }
    EXPECT_EQ(rings, c.rings) << c.name;
    const Rect insets = FrameInsets(c.style, c.ex_style);
    // The ring count equals the left inset: a thick frame has four rings and a left inset of 4.
    EXPECT_EQ(static_cast<int>(rings.size()), insets.left) << c.name;
    // Style bits with no frame give an empty declaration, which has nothing to parse.
    if (declaration.empty()) continue;
    GtkCssProvider* provider = gtk_css_provider_new();
    GError* error = nullptr;
    // Wrapping the declaration in an eventbox rule gives GTK a complete sheet to parse.
    const std::string sheet = "eventbox {" + declaration + "}";
    EXPECT_TRUE(gtk_css_provider_load_from_data(provider, sheet.c_str(), -1, &error)) << c.name;
    // The error is freed if set, whether or not the expectation above failed.
    if (error != nullptr) g_error_free(error);
    g_object_unref(provider);
  }
}

}  // namespace
}  // namespace quillan::platform::gtk
