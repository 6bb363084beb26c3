/*
 * Translates GDK key values and X key events into the Win32 key vocabulary the layer works in.
 * VirtualKeyOfKeyval turns a key value into a virtual key: first by arithmetic over the contiguous
 * ranges (letters, digits, function keys, keypad digits), then by a linear search of kKeys.
 * KeyLParam builds the matching lparam bit field from the X hardware key code. Keyboard input
 * calls both for every key press and release it forwards.
 */
#include "platform/gtk/key_mapping.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

#include "platform/virtual_keys.h"

namespace quillan::platform::gtk {
namespace {

// Win32 virtual keys beyond the ones the layer itself names.
constexpr std::uint32_t kVkPause = 0x13;
// Win32 virtual-key numbers for keys that only this mapping needs; the others come from the
// layer's virtual_keys.h.
constexpr std::uint32_t kVkCapital = 0x14;
constexpr std::uint32_t kVkSnapshot = 0x2C;
constexpr std::uint32_t kVkLWin = 0x5B;
constexpr std::uint32_t kVkRWin = 0x5C;
constexpr std::uint32_t kVkApps = 0x5D;
constexpr std::uint32_t kVkNumpad0 = 0x60;
constexpr std::uint32_t kVkMultiply = 0x6A;
constexpr std::uint32_t kVkAdd = 0x6B;
constexpr std::uint32_t kVkSeparator = 0x6C;
constexpr std::uint32_t kVkSubtract = 0x6D;
constexpr std::uint32_t kVkDecimal = 0x6E;
constexpr std::uint32_t kVkDivide = 0x6F;
constexpr std::uint32_t kVkNumLock = 0x90;
constexpr std::uint32_t kVkScroll = 0x91;
constexpr std::uint32_t kVkOem1 = 0xBA;  // ;:
constexpr std::uint32_t kVkOemPlus = 0xBB;
constexpr std::uint32_t kVkOemComma = 0xBC;
constexpr std::uint32_t kVkOemMinus = 0xBD;
constexpr std::uint32_t kVkOemPeriod = 0xBE;
constexpr std::uint32_t kVkOem2 = 0xBF;  // /?
constexpr std::uint32_t kVkOem3 = 0xC0;  // `~
constexpr std::uint32_t kVkOem4 = 0xDB;  // [{
constexpr std::uint32_t kVkOem5 = 0xDC;  // \|
constexpr std::uint32_t kVkOem6 = 0xDD;  // ]}
constexpr std::uint32_t kVkOem7 = 0xDE;  // '"

// Searched in order, and the first entry whose GDK value matches wins. Several GDK values share
// one virtual key: the keypad's navigation keys (Num Lock off) give the same keys as the main
// block, and both the shifted and unshifted signs of a punctuation key give that key's OEM code.
// For example, GDK_KEY_less and GDK_KEY_comma both give kVkOemComma.
constexpr std::pair<unsigned, std::uint32_t> kKeys[] = {
    {GDK_KEY_BackSpace, kVkBack},
    {GDK_KEY_Tab, kVkTab},
    {GDK_KEY_ISO_Left_Tab, kVkTab},
    {GDK_KEY_KP_Tab, kVkTab},
    {GDK_KEY_Return, kVkReturn},
    {GDK_KEY_KP_Enter, kVkReturn},
    {GDK_KEY_ISO_Enter, kVkReturn},
    {GDK_KEY_Shift_L, kVkShift},
    {GDK_KEY_Shift_R, kVkShift},
    {GDK_KEY_Control_L, kVkControl},
    {GDK_KEY_Control_R, kVkControl},
    {GDK_KEY_Alt_L, kVkMenu},
    {GDK_KEY_Alt_R, kVkMenu},
    {GDK_KEY_Meta_L, kVkMenu},
    {GDK_KEY_Meta_R, kVkMenu},
    {GDK_KEY_Pause, kVkPause},
    {GDK_KEY_Caps_Lock, kVkCapital},
    {GDK_KEY_Escape, kVkEscape},
    {GDK_KEY_space, kVkSpace},
    {GDK_KEY_KP_Space, kVkSpace},
    {GDK_KEY_Page_Up, kVkPrior},
    {GDK_KEY_KP_Page_Up, kVkPrior},
    {GDK_KEY_Page_Down, kVkNext},
    {GDK_KEY_KP_Page_Down, kVkNext},
    {GDK_KEY_End, kVkEnd},
    {GDK_KEY_KP_End, kVkEnd},
    {GDK_KEY_Home, kVkHome},
    {GDK_KEY_KP_Home, kVkHome},
    {GDK_KEY_Left, kVkLeft},
    {GDK_KEY_KP_Left, kVkLeft},
    {GDK_KEY_Up, kVkUp},
    {GDK_KEY_KP_Up, kVkUp},
    {GDK_KEY_Right, kVkRight},
    {GDK_KEY_KP_Right, kVkRight},
    {GDK_KEY_Down, kVkDown},
    {GDK_KEY_KP_Down, kVkDown},
    {GDK_KEY_Print, kVkSnapshot},
    {GDK_KEY_Insert, kVkInsert},
    {GDK_KEY_KP_Insert, kVkInsert},
    {GDK_KEY_Delete, kVkDelete},
    {GDK_KEY_KP_Delete, kVkDelete},
    {GDK_KEY_Super_L, kVkLWin},
    {GDK_KEY_Super_R, kVkRWin},
    {GDK_KEY_Menu, kVkApps},
    {GDK_KEY_KP_Multiply, kVkMultiply},
    {GDK_KEY_KP_Add, kVkAdd},
    {GDK_KEY_KP_Separator, kVkSeparator},
    {GDK_KEY_KP_Subtract, kVkSubtract},
    {GDK_KEY_KP_Decimal, kVkDecimal},
    {GDK_KEY_KP_Divide, kVkDivide},
    {GDK_KEY_Num_Lock, kVkNumLock},
    {GDK_KEY_Scroll_Lock, kVkScroll},
    {GDK_KEY_semicolon, kVkOem1},
    {GDK_KEY_colon, kVkOem1},
    {GDK_KEY_equal, kVkOemPlus},
    {GDK_KEY_plus, kVkOemPlus},
    {GDK_KEY_comma, kVkOemComma},
    {GDK_KEY_less, kVkOemComma},
    {GDK_KEY_minus, kVkOemMinus},
    {GDK_KEY_underscore, kVkOemMinus},
    {GDK_KEY_period, kVkOemPeriod},
    {GDK_KEY_greater, kVkOemPeriod},
    {GDK_KEY_slash, kVkOem2},
    {GDK_KEY_question, kVkOem2},
    {GDK_KEY_grave, kVkOem3},
    {GDK_KEY_asciitilde, kVkOem3},
    {GDK_KEY_bracketleft, kVkOem4},
    {GDK_KEY_braceleft, kVkOem4},
    {GDK_KEY_backslash, kVkOem5},
    {GDK_KEY_bar, kVkOem5},
    {GDK_KEY_bracketright, kVkOem6},
    {GDK_KEY_braceright, kVkOem6},
    {GDK_KEY_apostrophe, kVkOem7},
    {GDK_KEY_quotedbl, kVkOem7},
    // The shifted digits of a US keyboard.
    {GDK_KEY_parenright, '0'},
    {GDK_KEY_exclam, '1'},
    {GDK_KEY_at, '2'},
    {GDK_KEY_numbersign, '3'},
    {GDK_KEY_dollar, '4'},
    {GDK_KEY_percent, '5'},
    {GDK_KEY_asciicircum, '6'},
    {GDK_KEY_ampersand, '7'},
    {GDK_KEY_asterisk, '8'},
    {GDK_KEY_parenleft, '9'},
};

}  // namespace

std::uint32_t VirtualKeyOfKeyval(unsigned keyval) {
  // Lower- and upper-case letters both give the upper-case letter, which is the Win32 virtual key.
  // For example, GDK_KEY_c and GDK_KEY_C both give 'C'.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  // GDK numbers F1 through F24 contiguously, as Win32 does, so the offset carries over. For
  // example, F5 gives kVkF1 + 4.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return kVkF1 + (keyval - GDK_KEY_F1);
  // The keypad digits (Num Lock on) give VK_NUMPAD0..9. For example, GDK_KEY_KP_7 gives 0x60 + 7 =
  // 0x67.
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return kVkNumpad0 + (keyval - GDK_KEY_KP_0);
  for (const auto& [gdk_key, virtual_key] : kKeys) {
    if (gdk_key == keyval) return virtual_key;
  }
  // An unknown key value gives 0. Callers read 0 as "no key" and post no key message for it.
  return 0;
}

LParam KeyLParam(std::uint16_t hardware_keycode, bool release, bool was_down) {
  // X key codes are the PC scan codes moved up by 8.
  std::uint32_t scan_code = hardware_keycode >= 8 ? (hardware_keycode - 8) & 0xFF : 0;
  // Bits 0 to 15 hold the repeat count, always 1, and bits 16 to 23 hold the scan code. For
  // example, scan code 0x1E gives 0x001E0001.
  std::uint32_t value = 1 | (scan_code << 16);
  // A release always sets the previous-state bit, as Win32 does for key-up. For example, the
  // release of scan code 0x1E gives 0xC01E0001.
  if (was_down || release) value |= 1u << 30;
  if (release) value |= 1u << 31;
  return static_cast<LParam>(value);
}

}  // namespace quillan::platform::gtk
