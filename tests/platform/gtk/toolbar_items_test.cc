// What the toolbar view shows of the toolbar control's buttons.
#include "platform/gtk/toolbar_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillan::platform::gtk {
namespace {

// "加强" and "增加加密强度" in GBK.
constexpr char kStrengthen[] = "\xBC\xD3\xC7\xBF";
constexpr char kStrengthenTip[] = "\xD4\xF6\xBC\xD3\xBC\xD3\xC3\xDC\xC7\xBF\xB6\xC8";

// Builds a toolbar button from style and state bits, with image 3 and command 7 unless given; the
// first test checks command 7 on every case and the text test checks image 3 on a plain button.
TbButton Button(std::uint8_t style, std::uint8_t state, int image = 3, int command = 7) {
  TbButton button;
  button.style = style;
  button.state = state;
  button.image = image;
  button.command = command;
  return button;
}

TEST(ToolbarItemsTest, ButtonsShowTheControlsStateBitsAndNothingElse) {
  struct Case {
    const char* what;
    TbButton button;
    std::uint32_t ex_style;
    ToolItemKind kind;
    bool pushed_in;
    bool indeterminate;
    bool enabled;
    bool visible;
  };
  // Every case but "disabled" starts from the enabled bit, so each row differs from a plain
  // enabled button by one bit, and only the flag that bit should affect changes.
  constexpr std::uint8_t kOn = kTbStateEnabled;
  // The rows show the rules: a check style without the checked bit is not pushed in, a group bit
  // changes nothing, a drop-down gets the arrow kind only when the extended style asks for arrows,
  // and a separator still reports enabled while following the hidden bit.
  const Case cases[] = {
      {"plain", Button(kTbStyleButton, kOn), 0, ToolItemKind::kButton, false, false, true, true},
      {"pressed", Button(kTbStyleButton, kOn | kTbStatePressed), 0, ToolItemKind::kButton, true,
       false, true, true},
      {"checked", Button(kTbStyleCheck, kOn | kTbStateChecked), 0, ToolItemKind::kButton, true,
       false, true, true},
      {"check group", Button(kTbStyleCheck | kTbStyleGroup, kOn), 0, ToolItemKind::kButton, false,
       false, true, true},
      {"disabled", Button(kTbStyleButton, 0), 0, ToolItemKind::kButton, false, false, false, true},
      {"hidden", Button(kTbStyleButton, kOn | kTbStateHidden), 0, ToolItemKind::kButton, false,
       false, true, false},
      {"indeterminate", Button(kTbStyleCheck, kOn | kTbStateIndeterminate), 0,
       ToolItemKind::kButton, false, true, true, true},
      {"drop-down, no arrows", Button(kTbStyleDropDown, kOn), 0, ToolItemKind::kButton, false,
       false, true, true},
      {"drop-down with arrows", Button(kTbStyleDropDown, kOn), kTbStyleExDrawDdArrows,
       ToolItemKind::kButtonWithArrow, false, false, true, true},
      {"hidden separator", Button(kTbStyleSep, kOn | kTbStateHidden), 0, ToolItemKind::kSeparator,
       false, false, true, false},
  };
  for (const Case& c : cases) {
    // All cases share the same text and tip, so only style, state and extended style can change
    // what is compared here.
    const ToolItemLook look = ToolItemLookOf(c.button, kStrengthen, kStrengthenTip, c.ex_style);
    EXPECT_EQ(look.kind, c.kind) << c.what;
    // The command passes through unchanged for every kind, separators included.
    EXPECT_EQ(look.command, 7) << c.what;
    EXPECT_EQ(look.pushed_in, c.pushed_in) << c.what;
    EXPECT_EQ(look.indeterminate, c.indeterminate) << c.what;
    EXPECT_EQ(look.enabled, c.enabled) << c.what;
    EXPECT_EQ(look.visible, c.visible) << c.what;
  }
}

TEST(ToolbarItemsTest, TextsAndTipsShowInUtf8AndSeparatorsShowNone) {
  const ToolItemLook button =
      ToolItemLookOf(Button(kTbStyleButton, kTbStateEnabled), kStrengthen, kStrengthenTip, 0);
  // The GBK bytes come back as UTF-8, for the text and for the tip alike.
  EXPECT_EQ(button.text, "加强");
  EXPECT_EQ(button.tip, "增加加密强度");
  EXPECT_EQ(button.image, 3);
  // With a text present, the item's name is that text and not its tip.
  EXPECT_EQ(ToolItemName(button), "加强");

  const ToolItemLook separator =
      ToolItemLookOf(Button(kTbStyleSep, kTbStateEnabled), kStrengthen, kStrengthenTip, 0);
  // A separator drops its text, and its image becomes -1 even though the button built by Button
  // carries image 3.
  EXPECT_EQ(separator.text, "");
  EXPECT_EQ(separator.image, -1);

  // A picture-only button is named by its tip; a broken GBK byte shows as U+FFFD.
  const ToolItemLook picture_only =
      ToolItemLookOf(Button(kTbStyleButton, kTbStateEnabled, -5), "", "\xFFx", 0);
  // With an empty text the name falls back to the tip; the one broken byte becomes a single U+FFFD
  // and the plain 'x' after it is kept.
  EXPECT_EQ(ToolItemName(picture_only), "\uFFFDx");
  // A negative image index becomes -1, the same value a separator gets.
  EXPECT_EQ(picture_only.image, -1);
}

TEST(ToolbarItemsTest, OnlyNewKindsOrCountsNeedNewItems) {
  const TbButton plain = Button(kTbStyleButton, kTbStateEnabled);
  const TbButton separator = Button(kTbStyleSep, kTbStateEnabled);
  const std::vector<ToolItemLook> shown = {ToolItemLookOf(separator, "", "", 0),
                                           ToolItemLookOf(plain, kStrengthen, "", 0)};

  // States, texts, tips and pictures change on the items there are.
  std::vector<ToolItemLook> restated = shown;
  // Item 1 changes its style, state, image, command, text and tip, but a check button is still of
  // the button kind, so the list still fits.
  restated[1] = ToolItemLookOf(Button(kTbStyleCheck, kTbStateChecked | kTbStateHidden, 9, 8), "ab",
                               kStrengthenTip, 0);
  // Lists fit when they hold the same number of items with the same kinds in the same order;
  // nothing else is compared.
  EXPECT_TRUE(ItemsFit(shown, restated));

  std::vector<ToolItemLook> swapped = {shown[1], shown[0]};
  // The same two kinds in the other order do not fit, because items are compared by position.
  EXPECT_FALSE(ItemsFit(shown, swapped));
  std::vector<ToolItemLook> longer = shown;
  longer.push_back(shown[1]);
  // One item more does not fit, even though it repeats an existing item.
  EXPECT_FALSE(ItemsFit(shown, longer));
  std::vector<ToolItemLook> with_arrow = shown;
  with_arrow[1] = ToolItemLookOf(Button(kTbStyleDropDown, kTbStateEnabled), kStrengthen, "",
                                 kTbStyleExDrawDdArrows);
  // A plain button turning into a drop-down with arrows changes its kind from button to
  // button-with-arrow, so it does not fit.
  EXPECT_FALSE(ItemsFit(shown, with_arrow));
  // Two empty lists fit.
  EXPECT_TRUE(ItemsFit({}, {}));
}

TEST(ToolbarItemsTest, TextsGoBelowOrBesideThePicturesOnlyWhenThereAreAny) {
  const ToolItemLook titled =
      ToolItemLookOf(Button(kTbStyleButton, kTbStateEnabled), kStrengthen, "", 0);
  const ToolItemLook untitled = ToolItemLookOf(Button(kTbStyleButton, kTbStateEnabled), "", "", 0);
  // A separator's text never shows, so it does not count.
  ToolItemLook separator = ToolItemLookOf(Button(kTbStyleSep, kTbStateEnabled), "", "", 0);
  // The text is set after the look is built, so the separator has a text that must still be
  // ignored.
  separator.text = "x";
  // One titled item is enough: labels go below without the list style, beside with it, and with no
  // titled item the result is none whatever the style.
  EXPECT_EQ(ToolbarLabelsOf(kTbStyleFlat, {untitled, titled}), ToolbarLabels::kBelow);
  EXPECT_EQ(ToolbarLabelsOf(kTbStyleFlat | kTbStyleList, {titled}), ToolbarLabels::kBeside);
  EXPECT_EQ(ToolbarLabelsOf(kTbStyleList, {untitled, separator}), ToolbarLabels::kNone);
  EXPECT_EQ(ToolbarLabelsOf(0, {}), ToolbarLabels::kNone);
}

TEST(ToolbarItemsTest, PicturesComeFromTheListThatHasOneForTheState) {
  struct Case {
    bool enabled;
    bool hot;
    bool hot_has_image;
    bool disabled_has_image;
    ToolImageList list;
  };
  // The hot list wins only when the item is enabled, hot and that list has an image; a disabled
  // item uses the disabled list even when hot, if that list has one; every other row falls back to
  // the normal list.
  const Case cases[] = {
      {true, false, true, true, ToolImageList::kNormal},
      {true, true, true, true, ToolImageList::kHot},
      {true, true, false, true, ToolImageList::kNormal},
      {false, false, true, true, ToolImageList::kDisabled},
      {false, true, true, true, ToolImageList::kDisabled},
      {false, true, true, false, ToolImageList::kNormal},
  };
  for (const Case& c : cases) {
    // The four flags print as digits after the failure, which names the failing row.
    EXPECT_EQ(ToolImageListFor(c.enabled, c.hot, c.hot_has_image, c.disabled_has_image), c.list)
        << c.enabled << c.hot << c.hot_has_image << c.disabled_has_image;
  }
}

}  // namespace
}  // namespace quillan::platform::gtk
