// Message numbers, notification codes and styles of the standard controls (edit, combo box,
// static, toolbar, up-down), all in one place and with their Win32 numbers, so that the controls, the
// components built on them and the back ends that show them agree.
#ifndef QUILLAN_PLATFORM_CONTROL_MESSAGES_H_
#define QUILLAN_PLATFORM_CONTROL_MESSAGES_H_

#include <cstddef>
#include <cstdint>

#include "platform/messages.h"
#include "platform/types.h"

namespace quillan::platform {

// Class names of the standard controls.
inline constexpr char kEditClass[] = "EDIT";
inline constexpr char kComboBoxClass[] = "COMBOBOX";
inline constexpr char kStaticClass[] = "STATIC";
inline constexpr char kToolbarClass[] = "ToolbarWindow32";
inline constexpr char kUpDownClass[] = "msctls_updown32";

// --- Edit control -------------------------------------------------------------------------
// Positions and lengths are byte offsets into the GBK text; a multi-line text breaks lines
// with "\r\n".
inline constexpr std::uint32_t kEmGetSel = 0x00B0;  // wparam/lparam: int* start, int* end;
                                                    // returns MakeLParam(start, end)
inline constexpr std::uint32_t kEmSetSel = 0x00B1;  // wparam anchor, lparam caret; -1 anchor
                                                    // removes the selection, -1 caret: end
inline constexpr std::uint32_t kEmScrollCaret = 0x00B7;
inline constexpr std::uint32_t kEmGetModify = 0x00B8;
inline constexpr std::uint32_t kEmSetModify = 0x00B9;
inline constexpr std::uint32_t kEmGetLineCount = 0x00BA;
inline constexpr std::uint32_t kEmLineIndex = 0x00BB;   // wparam line (-1: the caret's)
inline constexpr std::uint32_t kEmLineLength = 0x00C1;  // wparam: a position in the line
inline constexpr std::uint32_t kEmReplaceSel = 0x00C2;  // wparam can undo, lparam const char*
inline constexpr std::uint32_t kEmLimitText = 0x00C5;   // wparam: byte limit, 0 the maximum
inline constexpr std::uint32_t kEmCanUndo = 0x00C6;
inline constexpr std::uint32_t kEmUndo = 0x00C7;
inline constexpr std::uint32_t kEmLineFromChar = 0x00C9;
inline constexpr std::uint32_t kEmSetPasswordChar = 0x00CC;  // wparam: the byte, 0 for none
inline constexpr std::uint32_t kEmEmptyUndoBuffer = 0x00CD;
inline constexpr std::uint32_t kEmSetReadOnly = 0x00CF;  // wparam: read-only
inline constexpr std::uint32_t kEmGetPasswordChar = 0x00D2;
inline constexpr std::uint32_t kEmGetLimitText = 0x00D5;

// Notifications, in the high word of WM_COMMAND's wparam.
inline constexpr std::uint16_t kEnSetFocus = 0x0100;
inline constexpr std::uint16_t kEnKillFocus = 0x0200;
inline constexpr std::uint16_t kEnChange = 0x0300;
inline constexpr std::uint16_t kEnUpdate = 0x0400;
inline constexpr std::uint16_t kEnMaxText = 0x0501;

// Styles.
inline constexpr std::uint32_t kEsLeft = 0x0000;
inline constexpr std::uint32_t kEsCenter = 0x0001;
inline constexpr std::uint32_t kEsRight = 0x0002;
inline constexpr std::uint32_t kEsMultiLine = 0x0004;
inline constexpr std::uint32_t kEsUpperCase = 0x0008;
inline constexpr std::uint32_t kEsLowerCase = 0x0010;
inline constexpr std::uint32_t kEsPassword = 0x0020;
inline constexpr std::uint32_t kEsAutoVScroll = 0x0040;
inline constexpr std::uint32_t kEsAutoHScroll = 0x0080;
inline constexpr std::uint32_t kEsNoHideSel = 0x0100;
inline constexpr std::uint32_t kEsReadOnly = 0x0800;
inline constexpr std::uint32_t kEsWantReturn = 0x1000;
inline constexpr std::uint32_t kEsNumber = 0x2000;

// The largest text an edit control holds when no limit is set.
inline constexpr std::size_t kEditMaxText = 0x7FFFFFFE;

// --- Combo box ----------------------------------------------------------------------------
inline constexpr LResult kCbErr = -1;
inline constexpr std::uint32_t kCbGetEditSel = 0x0140;
inline constexpr std::uint32_t kCbLimitText = 0x0141;
inline constexpr std::uint32_t kCbSetEditSel = 0x0142;  // lparam: MakeLParam(start, end)
inline constexpr std::uint32_t kCbAddString = 0x0143;   // lparam: const char*; -> index
inline constexpr std::uint32_t kCbDeleteString = 0x0144;
inline constexpr std::uint32_t kCbGetCount = 0x0146;
inline constexpr std::uint32_t kCbGetCurSel = 0x0147;
inline constexpr std::uint32_t kCbGetLbText = 0x0148;     // wparam index, lparam char*
inline constexpr std::uint32_t kCbGetLbTextLen = 0x0149;  // wparam index
inline constexpr std::uint32_t kCbInsertString = 0x014A;  // wparam index (-1: end)
inline constexpr std::uint32_t kCbResetContent = 0x014B;
inline constexpr std::uint32_t kCbFindString = 0x014C;  // wparam start (-1: all), prefix
inline constexpr std::uint32_t kCbSelectString = 0x014D;
inline constexpr std::uint32_t kCbSetCurSel = 0x014E;  // wparam index, -1 for none
inline constexpr std::uint32_t kCbShowDropDown = 0x014F;
inline constexpr std::uint32_t kCbGetItemData = 0x0150;
inline constexpr std::uint32_t kCbSetItemData = 0x0151;
inline constexpr std::uint32_t kCbSetItemHeight = 0x0153;
inline constexpr std::uint32_t kCbGetItemHeight = 0x0154;
inline constexpr std::uint32_t kCbGetDroppedState = 0x0157;
inline constexpr std::uint32_t kCbFindStringExact = 0x0158;

inline constexpr std::uint16_t kCbnSelChange = 1;
inline constexpr std::uint16_t kCbnDblClk = 2;
inline constexpr std::uint16_t kCbnSetFocus = 3;
inline constexpr std::uint16_t kCbnKillFocus = 4;
inline constexpr std::uint16_t kCbnEditChange = 5;
inline constexpr std::uint16_t kCbnEditUpdate = 6;
inline constexpr std::uint16_t kCbnDropDown = 7;
inline constexpr std::uint16_t kCbnCloseUp = 8;
inline constexpr std::uint16_t kCbnSelEndOk = 9;
inline constexpr std::uint16_t kCbnSelEndCancel = 10;

inline constexpr std::uint32_t kCbsSimple = 0x0001;
inline constexpr std::uint32_t kCbsDropDown = 0x0002;
inline constexpr std::uint32_t kCbsDropDownList = 0x0003;
inline constexpr std::uint32_t kCbsKindMask = 0x0003;
inline constexpr std::uint32_t kCbsAutoHScroll = 0x0040;
inline constexpr std::uint32_t kCbsSort = 0x0100;
inline constexpr std::uint32_t kCbsHasStrings = 0x0200;
inline constexpr std::uint32_t kCbsNoIntegralHeight = 0x0400;

// --- Static control -----------------------------------------------------------------------
inline constexpr std::uint32_t kSsLeft = 0x0000;
inline constexpr std::uint32_t kSsCenter = 0x0001;
inline constexpr std::uint32_t kSsRight = 0x0002;
inline constexpr std::uint32_t kSsEtchedFrame = 0x0012;
inline constexpr std::uint32_t kSsTypeMask = 0x001F;
inline constexpr std::uint32_t kSsNoPrefix = 0x0080;
inline constexpr std::uint32_t kSsNotify = 0x0100;
inline constexpr std::uint32_t kSsCenterImage = 0x0200;
inline constexpr std::uint32_t kSsSunken = 0x1000;

inline constexpr std::uint16_t kStnClicked = 0;
inline constexpr std::uint16_t kStnDblClk = 1;

// --- Toolbar ------------------------------------------------------------------------------
// Buttons are named by their command id (wparam "id") or by their index. Unless said
// otherwise a message answers 1 for done and 0 for an unknown button or a refused request.
inline constexpr std::uint32_t kTbEnableButton = kWmUser + 1;   // wparam id, lparam enable
inline constexpr std::uint32_t kTbCheckButton = kWmUser + 2;    // wparam id, lparam check
inline constexpr std::uint32_t kTbPressButton = kWmUser + 3;    // wparam id, lparam press
inline constexpr std::uint32_t kTbHideButton = kWmUser + 4;     // wparam id, lparam hide
inline constexpr std::uint32_t kTbIndeterminate = kWmUser + 5;  // wparam id, lparam set
inline constexpr std::uint32_t kTbSetState = kWmUser + 17;      // wparam id, lparam state
inline constexpr std::uint32_t kTbGetState = kWmUser + 18;      // wparam id; -1 when unknown
inline constexpr std::uint32_t kTbAddButtons = kWmUser + 20;    // wparam count, lparam
                                                                // const TbButton*
inline constexpr std::uint32_t kTbDeleteButton = kWmUser + 22;  // wparam index
inline constexpr std::uint32_t kTbGetButton = kWmUser + 23;  // wparam index, lparam TbButton*
inline constexpr std::uint32_t kTbButtonCount = kWmUser + 24;
inline constexpr std::uint32_t kTbCommandToIndex = kWmUser + 25;  // wparam id; -> index or -1
// wparam 0, lparam: texts, each ended by a zero byte, then one more (an empty text ends the
// list); -> the index of the first text in the string list, -1 when refused.
inline constexpr std::uint32_t kTbAddString = kWmUser + 28;
inline constexpr std::uint32_t kTbGetItemRect = kWmUser + 29;  // wparam index, lparam Rect*
// wparam: sizeof(TbButton), the only size kTbAddButtons takes.
inline constexpr std::uint32_t kTbButtonStructSize = kWmUser + 30;
// Sizes the toolbar to its buttons and places it along its parent's top (kCcsTop) or bottom
// (kCcsBottom) edge across the parent's client width; kCcsNoMoveY keeps its top, with
// kCcsNoParentAlign only its height changes, and with kCcsNoResize nothing does.
inline constexpr std::uint32_t kTbAutoSize = kWmUser + 33;
// wparam: the window that receives WM_COMMAND and WM_NOTIFY (at first the parent); -> the
// previous one.
inline constexpr std::uint32_t kTbSetParent = kWmUser + 37;
// wparam id, lparam char* (null: only the length); -> the length, -1 for an unknown button.
inline constexpr std::uint32_t kTbGetButtonText = kWmUser + 45;
inline constexpr std::uint32_t kTbSetIndent = kWmUser + 47;  // wparam: pixels before the first
// Image lists (HImageList in lparam, which the toolbar does not own); -> the previous list.
inline constexpr std::uint32_t kTbSetImageList = kWmUser + 48;
inline constexpr std::uint32_t kTbGetImageList = kWmUser + 49;
inline constexpr std::uint32_t kTbGetRect = kWmUser + 51;  // wparam id, lparam Rect*
inline constexpr std::uint32_t kTbSetHotImageList = kWmUser + 52;
inline constexpr std::uint32_t kTbGetHotImageList = kWmUser + 53;
inline constexpr std::uint32_t kTbSetDisabledImageList = kWmUser + 54;
inline constexpr std::uint32_t kTbGetDisabledImageList = kWmUser + 55;
// The toolbar's own styles (the kTbStyleMask bits of the window style: kCcs* and kTbStyle*);
// the window's other style bits stay.
inline constexpr std::uint32_t kTbSetStyle = kWmUser + 56;  // lparam: the styles
inline constexpr std::uint32_t kTbGetStyle = kWmUser + 57;
// The button that takes the keyboard while the toolbar has the focus: its index, -1 for none.
// Setting it takes a clickable button's index (or -1) and answers the previous one.
inline constexpr std::uint32_t kTbGetHotItem = kWmUser + 71;
inline constexpr std::uint32_t kTbSetHotItem = kWmUser + 72;  // wparam: index
inline constexpr std::uint32_t kTbSetExtendedStyle = kWmUser + 84;  // lparam; -> the old one
inline constexpr std::uint32_t kTbGetExtendedStyle = kWmUser + 85;
// Ours, for back ends: the tool tip of the button with command id wparam, into the
// kToolTipTextSize-byte buffer at lparam (zero-terminated); returns its length, 0 for none.
// The toolbar asks its notification window for it (WM_NOTIFY kTtnGetDispInfo) when it has
// the kTbStyleToolTips style.
inline constexpr std::uint32_t kTbGetToolTipText = kWmUser + 200;

// Button states and styles.
inline constexpr std::uint8_t kTbStateChecked = 0x01;
inline constexpr std::uint8_t kTbStatePressed = 0x02;
inline constexpr std::uint8_t kTbStateEnabled = 0x04;
inline constexpr std::uint8_t kTbStateHidden = 0x08;
inline constexpr std::uint8_t kTbStateIndeterminate = 0x10;
inline constexpr std::uint8_t kTbStyleButton = 0x00;
inline constexpr std::uint8_t kTbStyleSep = 0x01;
inline constexpr std::uint8_t kTbStyleCheck = 0x02;
inline constexpr std::uint8_t kTbStyleGroup = 0x04;
inline constexpr std::uint8_t kTbStyleDropDown = 0x08;

// Window styles of a toolbar (the common-control bits and the toolbar's own).
inline constexpr std::uint32_t kCcsTop = 0x0001;
inline constexpr std::uint32_t kCcsNoMoveY = 0x0002;
inline constexpr std::uint32_t kCcsBottom = 0x0003;
inline constexpr std::uint32_t kCcsNoResize = 0x0004;
inline constexpr std::uint32_t kCcsNoParentAlign = 0x0008;
inline constexpr std::uint32_t kCcsAlignMask = 0x0003;
inline constexpr std::uint32_t kCcsNoDivider = 0x0040;
inline constexpr std::uint32_t kTbStyleToolTips = 0x0100;
inline constexpr std::uint32_t kTbStyleWrapable = 0x0200;
inline constexpr std::uint32_t kTbStyleFlat = 0x0800;
inline constexpr std::uint32_t kTbStyleList = 0x1000;
inline constexpr std::uint32_t kTbStyleCustomErase = 0x2000;
inline constexpr std::uint32_t kTbStyleTransparent = 0x8000;
inline constexpr std::uint32_t kTbStyleExDrawDdArrows = 0x0001;
inline constexpr std::uint32_t kTbStyleMask = 0xFFFF;  // the bits kTbSetStyle sets

// A toolbar button as kTbAddButtons takes it and kTbGetButton gives it (Win32 TBBUTTON).
// `string` is an index into the toolbar's string list (kTbAddString) when it is 0 to 0xFFFF,
// no text when negative, and otherwise the address of a zero-terminated text, which the
// toolbar copies; kTbGetButton answers such a button with the address of its copy, valid
// until the toolbar's buttons change.
struct TbButton {
  std::int32_t image = -1;  // index into the image lists; -1 for none
  std::int32_t command = 0;
  std::uint8_t state = kTbStateEnabled;
  std::uint8_t style = kTbStyleButton;
  std::uintptr_t data = 0;
  std::intptr_t string = -1;
};

// --- Up-down control ----------------------------------------------------------------------
// Positions are 32-bit. The range runs from `lower` to `upper`, either way round: the up arrow
// moves the position towards `upper`.
inline constexpr std::uint32_t kUdmSetBuddy = kWmUser + 105;    // wparam: the buddy; -> the old one
inline constexpr std::uint32_t kUdmGetBuddy = kWmUser + 106;
inline constexpr std::uint32_t kUdmSetRange32 = kWmUser + 111;  // wparam lower, lparam upper
inline constexpr std::uint32_t kUdmGetRange32 = kWmUser + 112;  // wparam/lparam: int* lower, upper
// lparam: the position, brought into the range; -> the previous position.
inline constexpr std::uint32_t kUdmSetPos32 = kWmUser + 113;
// lparam: bool* error (may be null), set when the buddy's text (kUdsSetBuddyInt) is no number
// in the range; -> the position.
inline constexpr std::uint32_t kUdmGetPos32 = kWmUser + 114;

inline constexpr std::uint32_t kUdsWrap = 0x0001;         // past one end the other follows
inline constexpr std::uint32_t kUdsSetBuddyInt = 0x0002;  // the buddy's text is the position
inline constexpr std::uint32_t kUdsArrowKeys = 0x0020;    // Up and Down in the buddy step too
inline constexpr std::uint32_t kUdsHorz = 0x0040;         // arrows left and right, WM_HSCROLL
inline constexpr std::uint32_t kUdsNoThousands = 0x0080;  // no "," between groups of digits

// The head of every WM_NOTIFY notification (lparam points to it): the control that sends it,
// its control id and the notification code.
struct NotifyHeader {
  Hwnd from = kNullHwnd;
  std::uintptr_t id = 0;
  std::int32_t code = 0;
};

// Notifications through WM_NOTIFY (lparam: const NotifyHeader*).
inline constexpr std::int32_t kTbnDropDown = -710;     // lparam: NmToolbar*
inline constexpr std::int32_t kUdnDeltaPos = -722;     // lparam: NmUpDown*
inline constexpr std::int32_t kTtnGetDispInfo = -520;  // a tool tip asks for its text;
                                                       // lparam: ToolTipDispInfo*
// Answers to kTbnDropDown. With kTbDropDownTreatPressed the toolbar also clicks the button.
inline constexpr LResult kTbDropDownDefault = 0;
inline constexpr LResult kTbDropDownTreatPressed = 2;

// kTbnDropDown: the drop-down button (header.id is the toolbar's control id) and its
// rectangle in the toolbar's client coordinates (Win32 NMTOOLBAR).
struct NmToolbar {
  NotifyHeader header;
  std::int32_t item = 0;  // the button's command id
  TbButton button;
  Rect button_rect;
};

// kUdnDeltaPos (Win32 NMUPDOWN): an up-down is about to step from `position` by `delta`. The
// parent answers non-zero to refuse the step, or may change `delta`.
struct NmUpDown {
  NotifyHeader header;
  std::int32_t position = 0;
  std::int32_t delta = 0;
};

// kTtnGetDispInfo (Win32 NMTTDISPINFOA): header.id is the command id of the button whose tip
// is asked for. The answer goes into `buffer`, or `text` points to it; `text` starts out
// pointing to `buffer`. Either way the toolbar takes at most kToolTipTextSize - 1 bytes.
inline constexpr std::size_t kToolTipTextSize = 80;
struct ToolTipDispInfo {
  NotifyHeader header;
  const char* text = nullptr;
  char buffer[kToolTipTextSize] = {};
  std::uint32_t flags = 0;
  LParam lparam = 0;
};

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_CONTROL_MESSAGES_H_
