/*
 * Runs a toolbar component: it builds a common-control toolbar from decoded ToolbarData and turns
 * the control's clicks, drop-downs and tooltip requests into events. data_ holds the state the
 * component serializes. The constructor sets styles, font, image lists and buttons, and makes a
 * hidden notification window the toolbar's notification target; that window's procedure finds the
 * component through its user-data word. Properties and the button-state calls change data_ and,
 * for most, the live control. ReadBackStates copies the control's button states into data_ before
 * GetData, VisitTexts or property 11 serialize it.
 */
#include "ui/toolbar_component.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "platform/controls/gbk_characters.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "platform/window_class.h"
#include "ui/resource/byte_io.h"
#include "ui/resource/log_font.h"

namespace quillan::ui {
namespace {

// Window class of the hidden notification windows. CreateNotificationWindow registers it on first
// use, when GetClassInfo does not find it.
constexpr char kNotificationClass[] = "QuillanToolbarNotification";

// Every image-list block starts with these four bytes and four that the reader skips.
constexpr std::uint8_t kImageListMagic[] = {'M', 'I', 'T', 'L'};
// Bytes before the image-list stream: the magic, then the four skipped bytes, so the stream starts
// at byte 8.
constexpr std::size_t kImageListPrefix = 8;

// Slot numbers index kSetImageListMessages, kImageListBlocks and image_lists_ alike, so those
// tables must keep this order.
constexpr std::size_t kNormal = 0;
constexpr std::size_t kHot = 1;
constexpr std::size_t kDisabled = 2;
constexpr std::uint32_t kSetImageListMessages[] = {
    platform::kTbSetImageList, platform::kTbSetHotImageList, platform::kTbSetDisabledImageList};

// Alignment 0 top, 1 bottom, 2 none: no vertical move, no resize, no parent alignment.
constexpr std::uint32_t kAlignmentStyles[] = {
    platform::kCcsTop, platform::kCcsBottom,
    platform::kCcsNoMoveY | platform::kCcsNoResize | platform::kCcsNoParentAlign};
// The highest alignment with its own style. WindowStyle clamps larger stored values to it, so for
// example 5 gets the style of 2.
constexpr std::uint32_t kLastAlignment = 2;

// The drop-down event's point lies this far below the button.
constexpr int kDropDownPointGap = 2;

std::uint32_t Flag(const PropertyValue& value) { return value.number != 0 ? 1 : 0; }

// Builds the creation style from the stored settings. The divider setting works the other way
// round: a 0 adds the no-divider style.
std::uint32_t WindowStyle(const ToolbarData& data, std::uint32_t extra_style) {
  std::uint32_t style = platform::kWsChild | extra_style |
                        kAlignmentStyles[std::min(data.alignment, kLastAlignment)] |
                        platform::kTbStyleToolTips | platform::kTbStyleCustomErase |
                        platform::kTbStyleTransparent | platform::kWsClipSiblings;
  if (data.flat != 0) style |= platform::kTbStyleFlat;
  if (data.list_style != 0) style |= platform::kTbStyleList;
  if (data.divider == 0) style |= platform::kCcsNoDivider;
  if (data.wrappable != 0) style |= platform::kTbStyleWrapable;
  return style;
}

// A block of eight bytes or less, one without the magic bytes or one whose stream does not read
// gives no list.
platform::HImageList ImageListFromBlock(std::span<const std::uint8_t> block) {
  // At least one byte must follow the prefix, and that also keeps the four-byte magic comparison
  // inside the block.
  if (block.size() <= kImageListPrefix ||
      !std::equal(std::begin(kImageListMagic), std::end(kImageListMagic), block.begin())) {
    return platform::kNullImageList;
  }
  return platform::ImageListRead(block.subspan(kImageListPrefix), nullptr);
}

// The stored blocks of the normal, hot and disabled images.
constexpr std::vector<std::uint8_t> ToolbarData::*kImageListBlocks[] = {
    &ToolbarData::image_list, &ToolbarData::hot_image_list, &ToolbarData::disabled_image_list};

bool IsSeparator(const ToolbarButton& button) {
  return (button.style & kButtonStyleSeparator) != 0;
}

// A button's flags from the control's state byte.
std::int32_t FlagsOfState(std::uint8_t state) {
  // Checked and pressed bits are copied as they are, and the enabled bit is inverted into the
  // disabled flag. For example, state 0x08 (hidden, not enabled) gives the disabled and hidden
  // flags.
  std::int32_t flags = state & (kButtonChecked | kButtonPressed);
  if ((state & kButtonEnabled) == 0) flags |= kButtonFlagDisabled;
  if ((state & kButtonHidden) != 0) flags |= kButtonFlagHidden;
  if ((state & kButtonIndeterminate) != 0) flags |= kButtonFlagMarked;
  return flags;
}

}  // namespace

// Returns nothing when the data is refused or the control could not be created. The constructor
// signals a failed creation by leaving hwnd() null.
ToolbarComponent* ToolbarComponent::Create(const CreateParams& params) {
  std::optional<ToolbarData> data = ReadToolbarData(params.data);
  if (!data) return nullptr;
  auto* component = new ToolbarComponent(params, std::move(*data));
  if (component->hwnd() == platform::kNullHwnd) {
    delete component;
    return nullptr;
  }
  return component;
}

// The setup order matters: attach, give the button record size, then colours, notification target,
// font, indent and image lists, and only then add the buttons.
ToolbarComponent::ToolbarComponent(const CreateParams& params, ToolbarData data)
    : Component(params.window_id, params.unit_id), data_(std::move(data)) {
  platform::Hwnd hwnd = platform::CreateWindowEx(
      0, platform::kToolbarClass, "", WindowStyle(data_, params.extra_style), params.left,
      params.top, params.width, params.height, params.parent, params.control_id);
  if (hwnd == platform::kNullHwnd) return;
  Attach(hwnd);
  // The control must know the size of the button record before AddButtons sends any.
  platform::SendMessage(hwnd, platform::kTbButtonStructSize, sizeof(platform::TbButton), 0);
  auto ex_style = platform::SendMessage(hwnd, platform::kTbGetExtendedStyle, 0, 0);
  platform::SendMessage(hwnd, platform::kTbSetExtendedStyle, 0,
                        ex_style | platform::kTbStyleExDrawDdArrows);
  platform::SetWindowColors(hwnd, platform::kDefaultColor, data_.background_colour);
  // This call comes after Attach because it sends kTbSetParent to hwnd().
  CreateNotificationWindow(params.parent);
  font_ = FontFromBlock(data_.font);
  platform::SendMessage(hwnd, platform::kWmSetFont, static_cast<platform::WParam>(font_), 0);
  platform::SendMessage(hwnd, platform::kTbSetIndent, static_cast<platform::WParam>(data_.indent),
                        0);
  // Every slot is set; an empty or unreadable block sends a null list.
  for (std::size_t slot : {kNormal, kHot, kDisabled}) SetImageList(slot);
  AddButtons();
}

// The user-data word is cleared first, so NotificationProc falls back to default handling instead
// of reaching a dying object.
ToolbarComponent::~ToolbarComponent() {
  if (platform::IsWindow(notification_window_)) {
    platform::SetWindowLongPtr(notification_window_, platform::kGwlpUserData, 0);
    platform::DestroyWindow(notification_window_);
  }
  // The component owns its image lists; SetImageList has already destroyed every list it replaced.
  for (platform::HImageList list : image_lists_) {
    if (list != platform::kNullImageList) platform::ImageListDestroy(list);
  }
  if (!platform::IsDefaultGuiFont(font_)) platform::DeleteFont(font_);
}

// Creates a zero-sized child of the toolbar's parent and stores this in its user-data word. It
// then makes that window the toolbar's notification target, so NotificationProc receives the
// toolbar's commands and notifications.
void ToolbarComponent::CreateNotificationWindow(platform::Hwnd parent) {
  platform::WindowClass notification_class;
  if (!platform::GetClassInfo(kNotificationClass, &notification_class)) {
    notification_class.class_name = kNotificationClass;
    notification_class.window_proc = &NotificationProc;
    notification_class.cursor = platform::kIdcArrow;
    platform::RegisterClass(notification_class);
  }
  notification_window_ = platform::CreateWindowEx(0, kNotificationClass, "", platform::kWsChild, 0,
                                                  0, 0, 0, parent, 0);
  // Without a notification window, no kTbSetParent is sent.
  if (notification_window_ == platform::kNullHwnd) return;
  platform::SetWindowLongPtr(notification_window_, platform::kGwlpUserData,
                             reinterpret_cast<platform::LongPtr>(this));
  platform::SendMessage(hwnd(), platform::kTbSetParent,
                        platform::HwndToWParam(notification_window_), 0);
}

// Gives each button the next command number and, for a non-separator with text, the next string
// index. It then shifts those indexes by where the control placed the strings. Example: texts
// Open, none, Save give indexes 0 and 1; if kTbAddString returns 5, the buttons get 5 and 6.
void ToolbarComponent::AddButtons() {
  // The texts that buttons show, in button order, as one string list: each ended by a zero byte,
  // and one more after the last.
  std::string strings;
  std::vector<platform::TbButton> buttons;
  std::intptr_t next_text = 0;
  for (const ToolbarButton& stored : data_.buttons) {
    platform::TbButton button;
    button.image = stored.image;
    // Commands keep increasing through next_command_, so they stay unique. IndexOfCommand maps
    // them back to positions.
    button.command = next_command_++;
    button.state = stored.state;
    button.style = stored.style;
    if (!IsSeparator(stored) && !stored.text.empty()) {
      button.string = next_text++;
      strings += stored.text;
      strings += '\0';
    }
    buttons.push_back(button);
  }
  if (!strings.empty()) {
    // The extra zero ends the list.
    strings += '\0';
    platform::LResult first = platform::SendMessage(
        hwnd(), platform::kTbAddString, 0, reinterpret_cast<platform::LParam>(strings.data()));
    for (platform::TbButton& button : buttons) {
      if (button.string >= 0) button.string += first;
    }
  }
  if (!buttons.empty()) {
    platform::SendMessage(hwnd(), platform::kTbAddButtons, buttons.size(),
                          reinterpret_cast<platform::LParam>(buttons.data()));
  }
}

// Builds the slot's list from its stored block and hands it to the control before destroying the
// previous list, so the control never holds a destroyed list.
void ToolbarComponent::SetImageList(std::size_t slot) {
  platform::HImageList list = ImageListFromBlock(data_.*kImageListBlocks[slot]);
  platform::SendMessage(hwnd(), kSetImageListMessages[slot], 0,
                        static_cast<platform::LParam>(list));
  platform::HImageList old = std::exchange(image_lists_[slot], list);
  if (old != platform::kNullImageList) platform::ImageListDestroy(old);
}

// Reads the control's current style, then sets or clears one bit and leaves the others as they
// are.
void ToolbarComponent::SetStyleBit(std::uint32_t bit, bool on) {
  auto style =
      static_cast<std::uint32_t>(platform::SendMessage(hwnd(), platform::kTbGetStyle, 0, 0));
  platform::SendMessage(hwnd(), platform::kTbSetStyle, 0, on ? style | bit : style & ~bit);
}

// Static procedure of the notification windows. It finds the component through the user-data word,
// which is cleared on destruction, and handles only messages from that component's own toolbar:
// commands, whose low word is the command number, plus drop-down and tooltip notifications.
platform::LResult ToolbarComponent::NotificationProc(platform::Hwnd hwnd, std::uint32_t message,
                                                     platform::WParam wparam,
                                                     platform::LParam lparam) {
  auto* self = reinterpret_cast<ToolbarComponent*>(
      platform::GetWindowLongPtr(hwnd, platform::kGwlpUserData));
  if (self == nullptr || self->hwnd() == platform::kNullHwnd) {
    return platform::DefWindowProc(hwnd, message, wparam, lparam);
  }
  if (message == platform::kWmCommand &&
      platform::HwndFromParam(static_cast<std::uintptr_t>(lparam)) == self->hwnd()) {
    self->OnCommand(platform::LoWord(wparam));
    return 0;
  }
  if (message == platform::kWmNotify && lparam != 0) {
    auto* header = reinterpret_cast<platform::NotifyHeader*>(lparam);
    if (header->from == self->hwnd() && header->code == platform::kTbnDropDown) {
      self->OnDropDown(*reinterpret_cast<const platform::NmToolbar*>(lparam));
      return platform::kTbDropDownDefault;
    }
    if (header->from == self->hwnd() && header->code == platform::kTtnGetDispInfo) {
      self->OnToolTip(*reinterpret_cast<platform::ToolTipDispInfo*>(lparam));
      return 0;
    }
  }
  return platform::DefWindowProc(hwnd, message, wparam, lparam);
}

std::optional<platform::LResult> ToolbarComponent::HandleMessage(std::uint32_t message,
                                                                 platform::WParam wparam,
                                                                 platform::LParam lparam) {
  switch (message) {
    case kMsgResize:
      platform::SendMessage(hwnd(), platform::kTbAutoSize, 0, 0);
      return 0;
    case kMsgToolTipsFlag:
      // OnToolTip shows tips only while this flag is exactly 1.
      tool_tips_flag_ = wparam;
      return 0;
    case platform::kWmDestroy:
      // The notification window goes with the toolbar it serves.
      if (platform::IsWindow(notification_window_)) {
        platform::SetWindowLongPtr(notification_window_, platform::kGwlpUserData, 0);
        // Clearing the handle stops the destructor from destroying the window a second time.
        platform::DestroyWindow(std::exchange(notification_window_, platform::kNullHwnd));
      }
      return std::nullopt;
    default:
      return ReflectToChild(hwnd(), message, wparam, lparam);
  }
}

// Maps a command number to its button position through the control. A negative or past-the-end
// position gives nothing.
std::optional<std::int32_t> ToolbarComponent::IndexOfCommand(platform::WParam command) const {
  auto index = static_cast<std::int32_t>(
      platform::SendMessage(hwnd(), platform::kTbCommandToIndex, command, 0));
  auto count =
      static_cast<std::int32_t>(platform::SendMessage(hwnd(), platform::kTbButtonCount, 0, 0));
  if (index < 0 || index >= count) return std::nullopt;
  return index;
}

// Only commands that map to a button raise the click event, with the button index as its argument.
void ToolbarComponent::OnCommand(platform::WParam command) {
  // Last: the event's handler may do anything, re-creating this component among it.
  if (std::optional<std::int32_t> index = IndexOfCommand(command)) {
    RaiseEvent(kToolbarButtonClicked, {*index});
  }
}

void ToolbarComponent::OnDropDown(const platform::NmToolbar& record) {
  std::optional<std::int32_t> index =
      IndexOfCommand(static_cast<platform::WParam>(static_cast<std::uint32_t>(record.item)));
  if (!index) return;
  // The button's bottom-left corner plus the gap, in toolbar client coordinates, is turned into
  // screen coordinates. For example, left 40 and bottom 22 give the client point (40, 24).
  platform::Point point{record.button_rect.left, record.button_rect.bottom + kDropDownPointGap};
  platform::ClientToScreen(hwnd(), &point);
  RaiseEvent(kToolbarDropDown, {*index, point.x, point.y});
}

// The index is also tested against data_.buttons because property 11 can replace the stored list
// without changing the control's buttons.
void ToolbarComponent::OnToolTip(platform::ToolTipDispInfo& info) const {
  if (tool_tips_flag_ != 1) return;
  std::optional<std::int32_t> index = IndexOfCommand(info.header.id);
  if (!index || static_cast<std::size_t>(*index) >= data_.buttons.size()) return;
  const std::string& tip = data_.buttons[static_cast<std::size_t>(*index)].tip;
  if (tip.empty()) return;
  // Cut where a whole character ends, so that the tip stays valid GBK.
  std::size_t length = platform::controls::GbkFittingPrefix(tip, kToolbarTipLimit);
  std::memcpy(info.buffer, tip.data(), length);
  info.buffer[length] = '\0';
  info.text = info.buffer;
}

// Copies each button's state byte from the control into data_, so serialized data carries states
// changed since creation. When the control's button count differs from the stored list, as after
// property 11, nothing is copied, because the positions cannot be matched.
void ToolbarComponent::ReadBackStates() {
  if (hwnd() == platform::kNullHwnd) return;
  auto count =
      static_cast<std::size_t>(platform::SendMessage(hwnd(), platform::kTbButtonCount, 0, 0));
  if (count != data_.buttons.size()) return;
  for (std::size_t i = 0; i < count; ++i) {
    platform::TbButton button;
    if (platform::SendMessage(hwnd(), platform::kTbGetButton, i,
                              reinterpret_cast<platform::LParam>(&button)) != 0) {
      data_.buttons[i].state = button.state;
    }
  }
}

// Most properties are applied to the live control as well, followed by a layout request to the
// parent, and return false. Alignment, divider, list style and buttons are only stored and return
// true. A refused button block or an unknown index returns false.
bool ToolbarComponent::SetProperty(int index, const PropertyValue& value) {
  auto number = static_cast<std::int32_t>(value.number);
  switch (index) {
    case 0:
      data_.background_colour = static_cast<std::uint32_t>(number);
      platform::SetWindowColors(hwnd(), platform::kDefaultColor, data_.background_colour);
      break;
    case 1:
      // Clamped, so -5 stores 0 and 7 stores 2.
      data_.alignment = static_cast<std::uint32_t>(std::clamp<std::int32_t>(number, 0, 2));
      return true;
    case 2:
      data_.flat = Flag(value);
      SetStyleBit(platform::kTbStyleFlat, data_.flat != 0);
      break;
    case 3:
      data_.divider = Flag(value);
      return true;
    case 4:
      data_.list_style = Flag(value);
      return true;
    case 5:
      data_.wrappable = Flag(value);
      SetStyleBit(platform::kTbStyleWrapable, data_.wrappable != 0);
      break;
    case 6:
      data_.indent = number;
      platform::SendMessage(hwnd(), platform::kTbSetIndent, static_cast<platform::WParam>(number),
                            0);
      break;
    case 7: {
      data_.font.assign(value.bytes.begin(), value.bytes.end());
      // The new font goes to the control before the old one is deleted, and the shared default GUI
      // font is never deleted.
      platform::HFont old = std::exchange(font_, FontFromBlock(data_.font));
      platform::SendMessage(hwnd(), platform::kWmSetFont, static_cast<platform::WParam>(font_), 1);
      if (!platform::IsDefaultGuiFont(old)) platform::DeleteFont(old);
      break;
    }
    case 8:
    case 9:
    case 10: {
      // Properties 8, 9 and 10 select the normal, hot and disabled slots.
      std::size_t slot = static_cast<std::size_t>(index - 8);
      (data_.*kImageListBlocks[slot]).assign(value.bytes.begin(), value.bytes.end());
      SetImageList(slot);
      break;
    }
    case 11: {
      std::optional<std::vector<ToolbarButton>> buttons = ReadToolbarButtons(AsBytes(value.bytes));
      // A refused block leaves the stored buttons untouched.
      if (!buttons) return false;
      data_.buttons = std::move(*buttons);
      return true;
    }
    default:
      return false;
  }
  platform::SendMessage(platform::GetParent(hwnd()), kMsgLayout, 0, 0);
  return false;
}

// Reports stored values. Property 11 first reads back the control's states so the returned button
// block matches the control.
bool ToolbarComponent::GetProperty(int index, PropertyValue* value) {
  auto number = [value](std::int64_t n) { *value = PropertyValue::Number(n); };
  auto block = [value](const std::vector<std::uint8_t>& bytes) {
    *value = PropertyValue::Bytes(std::string(bytes.begin(), bytes.end()));
  };
  switch (index) {
    case 0:
      number(data_.background_colour);
      break;
    case 1:
      number(data_.alignment);
      break;
    case 2:
      number(data_.flat);
      break;
    case 3:
      number(data_.divider);
      break;
    case 4:
      number(data_.list_style);
      break;
    case 5:
      number(data_.wrappable);
      break;
    case 6:
      number(data_.indent);
      break;
    case 7:
      block(data_.font);
      break;
    case 8:
    case 9:
    case 10:
      block(data_.*kImageListBlocks[index - 8]);
      break;
    case 11:
      ReadBackStates();
      block(WriteToolbarButtons(data_.buttons));
      break;
    default:
      return false;
  }
  return true;
}

// States are read back first so that the written data matches the control.
std::vector<std::uint8_t> ToolbarComponent::GetData() {
  ReadBackStates();
  return WriteToolbarData(data_);
}

// Lets the visitor change the font's face name and every button's text and tip in a copy of data_,
// then returns that copy serialized. Only the copy changes, never data_ or the control. The face
// name is visited only when the font block reads as a LogFont.
std::vector<std::uint8_t> ToolbarComponent::VisitTexts(const TextVisitor& visit) {
  ReadBackStates();
  ToolbarData visited = data_;
  if (std::optional<LogFont> font = ReadLogFont(visited.font)) {
    std::string face_name = font->FaceName();
    visit(face_name);
    font->SetFaceName(face_name);
    visited.font = WriteLogFont(*font);
  }
  for (ToolbarButton& button : visited.buttons) {
    visit(button.text);
    visit(button.tip);
  }
  return WriteToolbarData(visited);
}

// Returns the flags read back after the change, or -1 when the index or the control is missing.
std::int32_t ToolbarComponent::AddButtonState(std::int32_t index, std::int32_t flags) {
  return ChangeButtonState(index, flags, /*add=*/true);
}

std::int32_t ToolbarComponent::RemoveButtonState(std::int32_t index, std::int32_t flags) {
  return ChangeButtonState(index, flags, /*add=*/false);
}

// Applies each flag set in flags, in step order, to both the control (through the button's command
// number) and the stored state byte. It then reads the result back from the control. The index
// must lie in data_.buttons and in the control.
std::int32_t ToolbarComponent::ChangeButtonState(std::int32_t index, std::int32_t flags, bool add) {
  if (index < 0 || static_cast<std::size_t>(index) >= data_.buttons.size() ||
      hwnd() == platform::kNullHwnd) {
    return -1;
  }
  platform::TbButton button;
  if (platform::SendMessage(hwnd(), platform::kTbGetButton, static_cast<platform::WParam>(index),
                            reinterpret_cast<platform::LParam>(&button)) == 0) {
    return -1;
  }
  auto command = static_cast<platform::WParam>(static_cast<std::uint32_t>(button.command));
  struct Step {
    std::int32_t flag;
    std::uint32_t message;
    std::uint8_t state_bit;
  };
  // Disabled is the control's enabled bit turned round: adding the flag clears the bit.
  constexpr Step kSteps[] = {
      {kButtonFlagChecked, platform::kTbCheckButton, kButtonChecked},
      {kButtonFlagPressed, platform::kTbPressButton, kButtonPressed},
      {kButtonFlagMarked, platform::kTbIndeterminate, kButtonIndeterminate},
      {kButtonFlagDisabled, platform::kTbEnableButton, kButtonEnabled},
      {kButtonFlagHidden, platform::kTbHideButton, kButtonHidden},
  };
  for (const Step& step : kSteps) {
    if ((flags & step.flag) == 0) continue;
    // Example: removing the disabled flag gives add false, so bit_set is true; the button is
    // enabled with 1 and the stored enabled bit is set.
    bool bit_set = step.flag == kButtonFlagDisabled ? !add : add;
    platform::SendMessage(hwnd(), step.message, command, bit_set ? 1 : 0);
    std::uint8_t& stored = data_.buttons[static_cast<std::size_t>(index)].state;
    stored =
        static_cast<std::uint8_t>(bit_set ? stored | step.state_bit : stored & ~step.state_bit);
  }
  return ButtonState(index);
}

std::int32_t ToolbarComponent::ButtonState(std::int32_t index) const {
  if (index < 0 || hwnd() == platform::kNullHwnd) return 0;
  platform::TbButton button;
  if (platform::SendMessage(hwnd(), platform::kTbGetButton, static_cast<platform::WParam>(index),
                            reinterpret_cast<platform::LParam>(&button)) == 0) {
    return 0;
  }
  platform::LResult state = platform::SendMessage(
      hwnd(), platform::kTbGetState,
      static_cast<platform::WParam>(static_cast<std::uint32_t>(button.command)), 0);
  if (state < 0) return 0;
  return FlagsOfState(static_cast<std::uint8_t>(state));
}

// Text, tip and image come from the stored list, not the control. An out-of-range index gives an
// empty string or -1.
std::string ToolbarComponent::ButtonText(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= data_.buttons.size()) return {};
  return data_.buttons[static_cast<std::size_t>(index)].text;
}

std::string ToolbarComponent::ButtonTip(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= data_.buttons.size()) return {};
  return data_.buttons[static_cast<std::size_t>(index)].tip;
}

// Tests style bits in this order: separator, drop-down, both check-group bits, then check. So
// style 6 is a check group, 2 is a check button, and 10 is a drop-down.
std::int32_t ToolbarComponent::ButtonType(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= data_.buttons.size()) return -1;
  std::uint8_t style = data_.buttons[static_cast<std::size_t>(index)].style;
  if ((style & kButtonStyleSeparator) != 0) return kButtonTypeSeparator;
  if ((style & kButtonStyleDropDown) != 0) return kButtonTypeDropDown;
  if ((style & kButtonStyleCheckGroup) == kButtonStyleCheckGroup) return kButtonTypeCheckGroup;
  if ((style & kButtonStyleCheck) != 0) return kButtonTypeCheck;
  return kButtonTypeNormal;
}

std::int32_t ToolbarComponent::ButtonImage(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= data_.buttons.size()) return -1;
  return data_.buttons[static_cast<std::size_t>(index)].image;
}

// Returns the entry for an operation number. The four common operations come from
// ComponentInterface, kOpTypeExtra gives the text visitor, and any other number gives null.
void* ToolbarInterface(std::int32_t number) {
  switch (number) {
    case kOpCreate:
    case kOpSetProperty:
    case kOpGetData:
    case kOpGetProperty:
      return ComponentInterface<ToolbarComponent>(number);
    case kOpTypeExtra:
      return reinterpret_cast<void*>(
          +[](void* object, const TextVisitor& visit) -> std::vector<std::uint8_t> {
            return static_cast<ToolbarComponent*>(AsComponent(object))->VisitTexts(visit);
          });
    default:
      return nullptr;
  }
}

}  // namespace quillan::ui
