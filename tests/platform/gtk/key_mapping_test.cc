// GDK key values as the layer's virtual keys, and the lparam of key messages.
#include "platform/gtk/key_mapping.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace quillan::platform::gtk {
namespace {

TEST(KeyMappingTest, KeysOfTheClassicKeyboard) {
  struct Case {
    unsigned keyval;
    std::uint32_t virtual_key;
  };
  const Case cases[] = {
      {GDK_KEY_a, 'A'},
      {GDK_KEY_Z, 'Z'},
      {GDK_KEY_0, '0'},
      {GDK_KEY_exclam, '1'},
      {GDK_KEY_parenright, '0'},
      {GDK_KEY_F1, kVkF1},
      {GDK_KEY_F12, 0x7B},
      {GDK_KEY_F24, 0x87},
      {GDK_KEY_Left, kVkLeft},
      {GDK_KEY_KP_Down, kVkDown},
      {GDK_KEY_Home, kVkHome},
      {GDK_KEY_KP_End, kVkEnd},
      {GDK_KEY_Page_Up, kVkPrior},
      {GDK_KEY_Page_Down, kVkNext},
      {GDK_KEY_Insert, kVkInsert},
      {GDK_KEY_KP_Delete, kVkDelete},
      {GDK_KEY_BackSpace, kVkBack},
      {GDK_KEY_Tab, kVkTab},
      {GDK_KEY_ISO_Left_Tab, kVkTab},
      {GDK_KEY_Return, kVkReturn},
      {GDK_KEY_KP_Enter, kVkReturn},
      {GDK_KEY_Escape, kVkEscape},
      {GDK_KEY_space, kVkSpace},
      {GDK_KEY_Shift_R, kVkShift},
      {GDK_KEY_Control_L, kVkControl},
      {GDK_KEY_Alt_L, kVkMenu},
      {GDK_KEY_KP_7, 0x67},
      {GDK_KEY_KP_Add, 0x6B},
      {GDK_KEY_semicolon, 0xBA},
      {GDK_KEY_plus, 0xBB},
      {GDK_KEY_question, 0xBF},
      {GDK_KEY_braceright, 0xDD},
      {GDK_KEY_quotedbl, 0xDE},
      // Characters that no key of the layer names: an input method's, a mapped emoji's.
      {0x1004E2D, 0},
      {0x101F600, 0},
      {GDK_KEY_VoidSymbol, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyOfKeyval(c.keyval), c.virtual_key) << "keyval 0x" << std::hex << c.keyval;
  }
}

TEST(KeyMappingTest, LParamCarriesScanCodeRepeatAndRelease) {
  // X key code 38 is the A key, PC scan code 0x1E.
  EXPECT_EQ(KeyLParam(38, /*release=*/false, /*was_down=*/false), 0x001E0001);
  EXPECT_EQ(KeyLParam(38, /*release=*/false, /*was_down=*/true), 0x401E0001);
  EXPECT_EQ(KeyLParam(38, /*release=*/true, /*was_down=*/true), LParam{0xC01E0001});
  EXPECT_EQ(KeyLParam(3, false, false), 1) << "no scan code below the X offset";
}

}  // namespace
}  // namespace quillan::platform::gtk
