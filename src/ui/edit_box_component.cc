/*
 * Turns an edit box's stored data into an EDIT control and keeps the two in step. Create reads the
 * data; the constructor makes the window with EditBoxStyle, then pushes font, colours, length
 * limit, password character and selection into it, adding an up-down for a single-line box that
 * asks for one. SetProperty either applies a value to the live control or, for style settings,
 * stores it and answers true. GetProperty and GetData first call ReadBackState so the stored
 * content and selection match the control. HandleMessage turns the control's change notification,
 * and each spin step, into event kEditBoxContentChanged.
 */
#include "ui/edit_box_component.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/control_messages.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace quillan::ui {
namespace {

// Text up to the first NUL byte; with no NUL, find gives npos and substr takes all the bytes.
std::string TextOf(const PropertyValue& value) {
  return value.bytes.substr(0, value.bytes.find('\0'));
}

}  // namespace

// scroll_bars is 1 for horizontal, 2 for vertical, 3 for both. alignment 1 centres and 2
// right-aligns; input_mode 1 is read-only and 2 password; letter_case 1 lowers and 2 raises; 0 in
// each adds none of these styles.
std::uint32_t EditBoxStyle(const EditBoxData& data) {
  std::uint32_t style =
      platform::kWsChild | platform::kWsClipSiblings | BorderStylesOf(data.border).style;
  if (data.hide_selection == 0) style |= platform::kEsNoHideSel;
  // A multi-line box scrolls horizontally only with a horizontal bar (scroll_bars 1 or 3), so
  // otherwise its lines wrap; a single-line box always scrolls horizontally.
  if (data.multi_line != 0) {
    style |= platform::kEsMultiLine | platform::kEsAutoVScroll | platform::kEsWantReturn;
    if (data.scroll_bars == 1 || data.scroll_bars == 3) style |= platform::kEsAutoHScroll;
  } else {
    style |= platform::kEsAutoHScroll;
  }
  if (data.scroll_bars == 1 || data.scroll_bars == 3) style |= platform::kWsHScroll;
  if (data.scroll_bars == 2 || data.scroll_bars == 3) style |= platform::kWsVScroll;
  if (data.alignment == 1) style |= platform::kEsCenter;
  if (data.alignment == 2) style |= platform::kEsRight;
  if (data.input_mode == 1) style |= platform::kEsReadOnly;
  if (data.input_mode == 2) style |= platform::kEsPassword;
  if (data.letter_case == 1) style |= platform::kEsLowerCase;
  if (data.letter_case == 2) style |= platform::kEsUpperCase;
  return style;
}

// Answers null when the data block can't be read or the window couldn't be made. The constructor
// leaves hwnd() null on failure, so the half-built component is deleted here.
EditBoxComponent* EditBoxComponent::Create(const CreateParams& params) {
  std::optional<EditBoxData> data = ReadEditBoxData(params.data);
  if (!data) return nullptr;
  auto* component = new EditBoxComponent(params, std::move(*data));
  if (component->hwnd() == platform::kNullHwnd) {
    delete component;
    return nullptr;
  }
  return component;
}

EditBoxComponent::EditBoxComponent(const CreateParams& params, EditBoxData data)
    : Component(params.window_id, params.unit_id), data_(std::move(data)) {
  platform::Hwnd hwnd = platform::CreateWindowEx(
      BorderStylesOf(data_.border).ex_style, platform::kEditClass, data_.content,
      EditBoxStyle(data_) | params.extra_style, params.left, params.top, params.width,
      params.height, params.parent, params.control_id);
  // On failure nothing is attached and no font is made, leaving the destructor only null handles.
  if (hwnd == platform::kNullHwnd) return;
  Attach(hwnd);
  font_ = FontFromBlock(data_.font);
  platform::SendMessage(hwnd, platform::kWmSetFont, static_cast<platform::WParam>(font_), 0);
  platform::SetWindowColors(hwnd, data_.text_colour, data_.background_colour);
  platform::SendMessage(hwnd, platform::kEmLimitText,
                        static_cast<platform::WParam>(std::max(0, data_.max_length)), 0);
  if (data_.input_mode == 2) {
    platform::SendMessage(hwnd, platform::kEmSetPasswordChar, data_.password_char & 0xFF, 0);
  }
  // Selects from selection_start to selection_start + selection_length: 2 and 3 select 2 to 5.
  platform::SendMessage(hwnd, platform::kEmSetSel,
                        static_cast<platform::WParam>(data_.selection_start),
                        data_.selection_start + data_.selection_length);
  platform::SendMessage(hwnd, platform::kEmScrollCaret, 0, 0);
  // A multi-line box never gets a spin button, even when its data asks for one.
  if (data_.spin_button != 0 && data_.multi_line == 0) CreateSpinButton();
}

EditBoxComponent::~EditBoxComponent() {
  // The up-down goes with the box's window; a component dropped while its window lives (a
  // failed creation) takes it down itself, so that the box gets its own keys back.
  if (platform::IsWindow(spin_)) platform::DestroyWindow(spin_);
  // The shared default GUI font is never deleted; any other font_ belongs to this component.
  if (!platform::IsDefaultGuiFont(font_)) platform::DeleteFont(font_);
}

// Placed at the right edge of the client area at full height: with a client rectangle 120 wide the
// up-down spans x 104 to 120.
void EditBoxComponent::CreateSpinButton() {
  platform::Rect client;
  platform::GetClientRect(hwnd(), &client);
  // A child of the box: it shows, hides, moves and goes with it, and leaves the component's
  // rectangle (and so its position properties and a re-creation) as the box's own. Numbers
  // have no thousands separators, so that the content reads back as the number.
  spin_ = platform::CreateWindowEx(
      0, platform::kUpDownClass, "",
      platform::kWsChild | platform::kWsVisible | platform::kUdsSetBuddyInt |
          platform::kUdsArrowKeys | platform::kUdsNoThousands,
      client.right - kSpinButtonWidth, 0, kSpinButtonWidth, client.Height(), hwnd(), 0);
  // On failure spin_ stays null, so HandleMessage skips all spin handling.
  if (spin_ == platform::kNullHwnd) return;
  platform::SendMessage(spin_, platform::kUdmSetRange32,
                        static_cast<platform::WParam>(data_.spin_min), data_.spin_max);
  platform::SendMessage(spin_, platform::kUdmSetBuddy, platform::HwndToWParam(hwnd()), 0);
}

void EditBoxComponent::PlaceSpinButton() {
  if (!platform::IsWindow(spin_)) return;
  platform::Rect client;
  platform::GetClientRect(hwnd(), &client);
  platform::MoveWindow(spin_, client.right - kSpinButtonWidth, 0, kSpinButtonWidth,
                       client.Height());
}

// Sends the box a kWmCommand shaped like the control's own notification: control id read from the
// window in the low word, kEnChange in the high word and the box as lparam, the form
// HandleMessage's first branch matches.
void EditBoxComponent::ReportChange() {
  platform::SendMessage(hwnd(), platform::kWmCommand,
                        platform::MakeWParam(static_cast<std::uint16_t>(platform::GetWindowLongPtr(
                                                 hwnd(), platform::kGwlpId)),
                                             platform::kEnChange),
                        platform::HwndToLParam(hwnd()));
}

std::optional<platform::LResult> EditBoxComponent::HandleMessage(std::uint32_t message,
                                                                 platform::WParam wparam,
                                                                 platform::LParam lparam) {
  // A command whose lparam is the box itself is its own notification. A change raises the event,
  // and every such command answers 0 without reaching ReflectToChild.
  if (message == platform::kWmCommand &&
      platform::HwndFromParam(static_cast<std::uintptr_t>(lparam)) == hwnd()) {
    if (platform::HiWord(wparam) == platform::kEnChange) RaiseEvent(kEditBoxContentChanged);
    return 0;
  }
  if (spin_ != platform::kNullHwnd) {
    switch (message) {
      case platform::kWmNotify:
        // The spin button asks before it steps: the box lets it.
        if (lparam != 0 && reinterpret_cast<const platform::NotifyHeader*>(lparam)->from == spin_) {
          return 0;
        }
        break;
      case platform::kWmVScroll:
        // It stepped and put the new number in the box: a change of the content.
        if (platform::HwndFromParam(static_cast<std::uintptr_t>(lparam)) == spin_) {
          // Only kSbThumbPosition counts as a change; other scroll codes from the up-down answer 0
          // without an event.
          if (platform::LoWord(wparam) == platform::kSbThumbPosition) ReportChange();
          return 0;
        }
        break;
      case platform::kWmSize:
        // The resize still goes on to ReflectToChild after the up-down is moved.
        PlaceSpinButton();
        break;
      default:
        break;
    }
  }
  return ReflectToChild(hwnd(), message, wparam, lparam);
}

bool EditBoxComponent::ClaimsKey(const platform::Message& message) {
  return message.message == platform::kWmKeyDown && message.wparam == platform::kVkReturn &&
         data_.multi_line != 0 && data_.input_mode != 1;
}

// The content is always refreshed; the selection is skipped while SetContent runs. kEmGetSel
// writes start and end, stored as start and end - start: 2 to 5 becomes start 2, length 3.
void EditBoxComponent::ReadBackState() {
  if (hwnd() == platform::kNullHwnd) return;
  data_.content = platform::GetWindowText(hwnd());
  if (being_set_) return;
  int start = 0;
  int end = 0;
  platform::SendMessage(hwnd(), platform::kEmGetSel, reinterpret_cast<platform::WParam>(&start),
                        reinterpret_cast<platform::LParam>(&end));
  data_.selection_start = start;
  data_.selection_length = end - start;
}

// being_set_ holds only during SetWindowText, so a ReadBackState reached inside it keeps the
// stored selection. The flag is false again before ReportChange raises the event.
void EditBoxComponent::SetContent(const std::string& text) {
  // The change goes through the control as a typed one would: the box marks itself as being
  // set, takes the text, and then processes the change notification.
  being_set_ = true;
  data_.content = text;
  platform::SetWindowText(hwnd(), text);
  being_set_ = false;
  ReportChange();
}

// Answers true, leaving the control untouched, only for 5, 7, 8, 9, 10, 12 and 13, settings that
// EditBoxStyle or CreateSpinButton read. Each first calls ReadBackState so data_ carries the
// current content and selection. Every other index, unknown ones included, answers false.
bool EditBoxComponent::SetProperty(int index, const PropertyValue& value) {
  auto number = static_cast<std::int32_t>(value.number);
  switch (index) {
    case 0:
      SetContent(TextOf(value));
      return false;
    case 1:
      data_.border = static_cast<std::uint32_t>(number);
      ApplyBorder(hwnd(), number);
      return false;
    case 2:
      data_.text_colour = static_cast<std::uint32_t>(number);
      platform::SetWindowColors(hwnd(), data_.text_colour, data_.background_colour);
      return false;
    case 3:
      data_.background_colour = static_cast<std::uint32_t>(number);
      platform::SetWindowColors(hwnd(), data_.text_colour, data_.background_colour);
      return false;
    case 4: {
      data_.font.assign(value.bytes.begin(), value.bytes.end());
      // The new font is made and handed to the control (with redraw) before the old one is
      // deleted, so the control never holds a deleted handle.
      platform::HFont old = font_;
      font_ = FontFromBlock(data_.font);
      platform::SendMessage(hwnd(), platform::kWmSetFont, static_cast<platform::WParam>(font_), 1);
      if (!platform::IsDefaultGuiFont(old)) platform::DeleteFont(old);
      return false;
    }
    case 5:
      ReadBackState();
      data_.hide_selection = number != 0;
      return true;
    case 6:
      data_.max_length = std::max(0, number);
      platform::SendMessage(hwnd(), platform::kEmLimitText,
                            static_cast<platform::WParam>(data_.max_length), 0);
      return false;
    case 7:
      ReadBackState();
      data_.multi_line = number != 0;
      return true;
    case 8:
      ReadBackState();
      data_.scroll_bars = static_cast<std::uint32_t>(number);
      return true;
    case 9:
      ReadBackState();
      data_.alignment = static_cast<std::uint32_t>(number);
      return true;
    case 10:
      ReadBackState();
      data_.input_mode = static_cast<std::uint32_t>(number);
      return true;
    case 11: {
      // Only the first byte is kept, 0 for empty text. It reaches the control now only in password
      // mode; otherwise it is just stored.
      std::string text = TextOf(value);
      data_.password_char = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]);
      if (data_.input_mode == 2) {
        platform::SendMessage(hwnd(), platform::kEmSetPasswordChar, data_.password_char, 0);
      }
      return false;
    }
    case 12:
      ReadBackState();
      data_.letter_case = static_cast<std::uint32_t>(number);
      return true;
    case 13:
      ReadBackState();
      data_.spin_button = static_cast<std::uint32_t>(number);
      return true;
    case 14:
    case 15:
      (index == 14 ? data_.spin_min : data_.spin_max) = number;
      if (platform::IsWindow(spin_)) {
        platform::SendMessage(spin_, platform::kUdmSetRange32,
                              static_cast<platform::WParam>(data_.spin_min), data_.spin_max);
      }
      return false;
    case 16:
    case 17: {
      ReadBackState();
      if (index == 16) {
        data_.selection_start = std::max(0, number);
      } else {
        data_.selection_length = number;
      }
      // Computed in 64 bits so start + length can't overflow. A negative length gives -1, which
      // kEmSetSel takes as the end of the text; start 3, length 4 selects 3 to 7.
      std::int64_t end = data_.selection_length < 0
                             ? -1
                             : std::int64_t{data_.selection_start} + data_.selection_length;
      platform::SendMessage(hwnd(), platform::kEmSetSel,
                            static_cast<platform::WParam>(data_.selection_start),
                            static_cast<platform::LParam>(end));
      platform::SendMessage(hwnd(), platform::kEmScrollCaret, 0, 0);
      return false;
    }
    case 18: {
      // Replaces the selection, undoably (wparam 1); data_ picks the new content up at the next
      // ReadBackState.
      std::string text = TextOf(value);
      platform::SendMessage(hwnd(), platform::kEmReplaceSel, 1,
                            reinterpret_cast<platform::LParam>(text.c_str()));
      return false;
    }
    case 19:
      data_.property27 = TextOf(value);
      return false;
    case 20:
      data_.property28 = TextOf(value);
      return false;
    default:
      return false;
  }
}

// ReadBackState runs first for every index. Unknown indices answer false and leave value
// untouched.
bool EditBoxComponent::GetProperty(int index, PropertyValue* value) {
  ReadBackState();
  auto number = [value](std::int64_t n) { *value = PropertyValue::Number(n); };
  auto text = [value](std::string t) { *value = PropertyValue::Bytes(std::move(t)); };
  switch (index) {
    case 0:
      text(data_.content);
      break;
    case 1:
      number(data_.border);
      break;
    case 2:
      number(data_.text_colour);
      break;
    case 3:
      number(data_.background_colour);
      break;
    case 4:
      text(std::string(data_.font.begin(), data_.font.end()));
      break;
    case 5:
      number(data_.hide_selection);
      break;
    case 6:
      number(data_.max_length);
      break;
    case 7:
      number(data_.multi_line);
      break;
    case 8:
      number(data_.scroll_bars);
      break;
    case 9:
      number(data_.alignment);
      break;
    case 10:
      number(data_.input_mode);
      break;
    case 11:
      text(data_.password_char == 0 ? std::string()
                                    : std::string(1, static_cast<char>(data_.password_char)));
      break;
    case 12:
      number(data_.letter_case);
      break;
    case 13:
      number(data_.spin_button);
      break;
    case 14:
      number(data_.spin_min);
      break;
    case 15:
      number(data_.spin_max);
      break;
    case 16:
      number(data_.selection_start);
      break;
    case 17:
      number(data_.selection_length);
      break;
    case 18: {
      // Cut from the stored content: "hello" with start 1 and length 3 gives "ell". A start at or
      // past the end gives empty text, and substr shortens a length that runs past it.
      std::size_t start = static_cast<std::size_t>(std::max(0, data_.selection_start));
      std::size_t length = static_cast<std::size_t>(std::max(0, data_.selection_length));
      text(start < data_.content.size() ? data_.content.substr(start, length) : std::string());
      break;
    }
    case 19:
      text(data_.property27);
      break;
    case 20:
      text(data_.property28);
      break;
    default:
      return false;
  }
  return true;
}

std::vector<std::uint8_t> EditBoxComponent::GetData() {
  // Refreshes content and selection so the saved data matches the control.
  ReadBackState();
  return WriteEditBoxData(data_);
}

}  // namespace quillan::ui
