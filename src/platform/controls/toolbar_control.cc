#include "platform/controls/toolbar_control.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/control_messages.h"
#include "platform/controls/control_notices.h"
#include "platform/controls/gbk_characters.h"
#include "platform/image_lists.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace quillan::platform {
namespace {

using controls::ControlNotices;

constexpr int kPaddingX = 7;
constexpr int kPaddingY = 6;
constexpr int kTextLineHeight = 12;
constexpr int kTextGapBelow = 2;
constexpr int kTextGapBeside = 4;
constexpr int kAsciiTextWidth = 6;
constexpr int kDoubleByteTextWidth = 12;
constexpr std::intptr_t kLargestStringIndex = 0xFFFF;

struct Button {
  TbButton info;
  // A text given by address rather than by string-list index, copied.
  std::optional<std::string> own_text;
};

enum ImageListSlot : std::size_t { kNormalImages, kHotImages, kDisabledImages };

struct ToolbarState final : WindowData {
  std::vector<Button> buttons;
  std::vector<std::string> strings;
  std::array<HImageList, 3> image_lists{};
  Hwnd notify = kNullHwnd;
  int indent = 0;
  std::uint32_t ex_style = 0;
  std::size_t button_struct_size = sizeof(TbButton);
  // The button a left press went down on, clicked if the release comes over it too.
  std::optional<std::int32_t> pressed_command;
  // The button the keyboard works on while the toolbar has the focus (index, -1 for none).
  int hot = -1;
};

// One message being handled: the control, its state and styles, and what it has to tell.
struct Toolbar {
  Hwnd hwnd;
  ToolbarState& state;
  std::uint32_t style;
  ControlNotices notices;
};

bool IsSeparator(const Button& button) { return (button.info.style & kTbStyleSep) != 0; }
bool IsHidden(const Button& button) { return (button.info.state & kTbStateHidden) != 0; }
bool IsCheckGroup(const Button& button) {
  constexpr std::uint8_t kCheckGroup = kTbStyleCheck | kTbStyleGroup;
  return (button.info.style & kCheckGroup) == kCheckGroup;
}

// The user can click a button that is neither a separator nor hidden nor disabled.
bool Clickable(const Button& button) {
  return !IsSeparator(button) && !IsHidden(button) && (button.info.state & kTbStateEnabled) != 0;
}

int FindCommand(const ToolbarState& state, WParam command) {
  auto id = static_cast<std::int32_t>(command);
  for (std::size_t i = 0; i < state.buttons.size(); ++i) {
    if (state.buttons[i].info.command == id) return static_cast<int>(i);
  }
  return -1;
}

// Index arguments travel as 32-bit values in Win32; -1 arrives as 0xFFFFFFFF too.
bool ValidIndex(const ToolbarState& state, WParam value) {
  auto index = static_cast<std::int32_t>(value);
  return index >= 0 && static_cast<std::size_t>(index) < state.buttons.size();
}
std::size_t IndexOf(WParam value) {
  return static_cast<std::size_t>(static_cast<std::uint32_t>(value));
}

std::string_view TextOf(const ToolbarState& state, const Button& button) {
  if (button.own_text) return *button.own_text;
  std::intptr_t string = button.info.string;
  if (string < 0 || static_cast<std::size_t>(string) >= state.strings.size()) return {};
  return state.strings[static_cast<std::size_t>(string)];
}

// The button as kTbGetButton reports it: a copied text by the copy's address.
TbButton Reported(const Button& button) {
  TbButton info = button.info;
  if (button.own_text) info.string = reinterpret_cast<std::intptr_t>(button.own_text->c_str());
  return info;
}

int EstimatedTextWidth(std::string_view text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = controls::GbkCharLength(text, i);
    width += length == 2 ? kDoubleByteTextWidth : kAsciiTextWidth;
    i += length;
  }
  return width;
}

Size ImageSize(const ToolbarState& state) {
  Size size = ImageListGetIconSize(state.image_lists[kNormalImages]);
  return size.width > 0 && size.height > 0 ? size : kToolbarDefaultImageSize;
}

// Every button but a separator has the same size: room for the image and the widest text.
Size ButtonSize(const ToolbarState& state, std::uint32_t style) {
  Size image = ImageSize(state);
  int widest_text = 0;
  for (const Button& button : state.buttons) {
    if (!IsSeparator(button)) {
      widest_text = std::max(widest_text, EstimatedTextWidth(TextOf(state, button)));
    }
  }
  if (widest_text == 0) return {image.width + kPaddingX, image.height + kPaddingY};
  if ((style & kTbStyleList) != 0) {
    return {image.width + kTextGapBeside + widest_text + kPaddingX,
            std::max(image.height, kTextLineHeight) + kPaddingY};
  }
  return {std::max(image.width, widest_text) + kPaddingX,
          image.height + kTextGapBelow + kTextLineHeight + kPaddingY};
}

struct Layout {
  std::vector<Rect> rects;  // per button, in client coordinates; empty for a hidden one
  int height = 0;           // of the divider and the rows
};

bool HasArrowPart(const ToolbarState& state, const Button& button) {
  return (button.info.style & kTbStyleDropDown) != 0 &&
         (state.ex_style & kTbStyleExDrawDdArrows) != 0;
}

// Toolbar data may set any indent and many buttons, so positions are summed in 64 bits and
// held within kMaxCoordinate, far beyond any screen, where the sums made from them later
// (frames, client sizes) cannot overflow either.
constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 24;

int Coordinate(std::int64_t value) {
  return static_cast<int>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate));
}

Layout LayOut(const ToolbarState& state, std::uint32_t style, int width) {
  Size button_size = ButtonSize(state, style);
  int top = (style & kCcsNoDivider) != 0 ? 0 : kToolbarDividerHeight;
  bool wraps = (style & kTbStyleWrapable) != 0 && width > 0;
  Layout layout;
  layout.rects.reserve(state.buttons.size());
  const std::int64_t indent = state.indent;
  std::int64_t x = indent;
  std::int64_t y = top;
  for (const Button& button : state.buttons) {
    if (IsHidden(button)) {
      layout.rects.push_back(Rect{});
      continue;
    }
    std::int64_t button_width = IsSeparator(button) ? kToolbarSeparatorWidth : button_size.width;
    if (HasArrowPart(state, button)) button_width += kToolbarDropDownArrowWidth;
    if (wraps && x > indent && x + button_width > width) {
      x = indent;
      y += button_size.height;
    }
    layout.rects.push_back(Rect{Coordinate(x), Coordinate(y), Coordinate(x + button_width),
                                Coordinate(y + button_size.height)});
    x += button_width;
  }
  layout.height = Coordinate(y + button_size.height);
  return layout;
}

int ClientWidth(Hwnd hwnd) {
  Rect client;
  GetClientRect(hwnd, &client);
  return client.Width();
}

Layout CurrentLayout(Hwnd hwnd, const ToolbarState& state) {
  return LayOut(state, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)),
                ClientWidth(hwnd));
}

struct Hit {
  int index = -1;
  bool arrow = false;
};

Hit HitTest(Hwnd hwnd, const ToolbarState& state, Point point) {
  Layout layout = CurrentLayout(hwnd, state);
  for (std::size_t i = 0; i < state.buttons.size(); ++i) {
    const Rect& rect = layout.rects[i];
    if (IsSeparator(state.buttons[i]) || point.x < rect.left || point.x >= rect.right ||
        point.y < rect.top || point.y >= rect.bottom) {
      continue;
    }
    bool arrow =
        HasArrowPart(state, state.buttons[i]) && point.x >= rect.right - kToolbarDropDownArrowWidth;
    return Hit{static_cast<int>(i), arrow};
  }
  return Hit{};
}

// The window's rectangle in its parent's client coordinates (on the screen without a parent).
Rect PlacedRect(Hwnd hwnd) {
  Rect rect;
  GetWindowRect(hwnd, &rect);
  Hwnd parent = GetParent(hwnd);
  if (parent == kNullHwnd) return rect;
  Point origin{rect.left, rect.top};
  ScreenToClient(parent, &origin);
  return Rect{origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
}

void AutoSize(Hwnd hwnd, const ToolbarState& state, std::uint32_t style) {
  if ((style & kCcsNoResize) != 0) return;
  Rect placed = PlacedRect(hwnd);
  Rect area;
  Hwnd parent = GetParent(hwnd);
  bool aligned =
      parent != kNullHwnd && (style & kCcsNoParentAlign) == 0 && GetClientRect(parent, &area);
  int width = aligned ? area.Width() : placed.Width();
  Rect frame = FrameInsets(style, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlExStyle)));
  int frame_width = frame.left + frame.right;
  int height =
      LayOut(state, style, std::max(0, width - frame_width)).height + frame.top + frame.bottom;
  int x = placed.left;
  int y = placed.top;
  if (aligned) {
    x = 0;
    std::uint32_t alignment = style & kCcsAlignMask;
    if (alignment == kCcsBottom) {
      y = area.bottom - height;
    } else if (alignment != kCcsNoMoveY) {
      y = 0;
    }
  }
  // Last: the window procedure runs again for the resize.
  SetWindowPos(hwnd, kNullHwnd, x, y, width, height, kSwpNoZOrder | kSwpNoActivate);
}

// Sets or clears state bits of the button with command id `command`.
LResult ChangeState(Toolbar& toolbar, WParam command, std::uint8_t bits, bool set) {
  int index = FindCommand(toolbar.state, command);
  if (index < 0) return 0;
  std::uint8_t& state = toolbar.state.buttons[static_cast<std::size_t>(index)].info.state;
  auto changed = static_cast<std::uint8_t>(set ? state | bits : state & ~bits);
  if (changed != state) {
    state = changed;
    toolbar.notices.Show(WindowChange::kButtons);
  }
  return 1;
}

// The buttons of a check group around `index`: a run of neighbouring check-group buttons.
void UncheckGroupNeighbours(Toolbar& toolbar, std::size_t index) {
  std::vector<Button>& buttons = toolbar.state.buttons;
  auto uncheck = [&toolbar](Button& button) {
    if ((button.info.state & kTbStateChecked) == 0) return;
    button.info.state &= static_cast<std::uint8_t>(~kTbStateChecked);
    toolbar.notices.Show(WindowChange::kButtons);
  };
  for (std::size_t i = index; i-- > 0 && IsCheckGroup(buttons[i]);) uncheck(buttons[i]);
  for (std::size_t i = index + 1; i < buttons.size() && IsCheckGroup(buttons[i]); ++i) {
    uncheck(buttons[i]);
  }
}

LResult CheckButton(Toolbar& toolbar, WParam command, bool check) {
  int index = FindCommand(toolbar.state, command);
  if (index < 0) return 0;
  if (check && IsCheckGroup(toolbar.state.buttons[static_cast<std::size_t>(index)])) {
    UncheckGroupNeighbours(toolbar, static_cast<std::size_t>(index));
  }
  return ChangeState(toolbar, command, kTbStateChecked, check);
}

LResult AddButtons(Toolbar& toolbar, WParam count, LParam buttons) {
  if (buttons == 0 || toolbar.state.button_struct_size != sizeof(TbButton)) return 0;
  const auto* added = reinterpret_cast<const TbButton*>(buttons);
  for (WParam i = 0; i < count; ++i) {
    Button button{added[i], std::nullopt};
    if (button.info.string > kLargestStringIndex) {
      button.own_text = reinterpret_cast<const char*>(button.info.string);
    }
    toolbar.state.buttons.push_back(std::move(button));
  }
  toolbar.notices.Show(WindowChange::kButtons);
  return 1;
}

LResult DeleteButton(Toolbar& toolbar, WParam index) {
  ToolbarState& state = toolbar.state;
  if (!ValidIndex(state, index)) return 0;
  state.buttons.erase(state.buttons.begin() + static_cast<std::ptrdiff_t>(IndexOf(index)));
  state.pressed_command.reset();
  toolbar.notices.Show(WindowChange::kButtons);
  return 1;
}

LResult AddStrings(Toolbar& toolbar, WParam module, LParam texts) {
  // Strings from a module's resources do not exist here.
  if (module != 0 || texts == 0) return -1;
  ToolbarState& state = toolbar.state;
  auto first = static_cast<LResult>(state.strings.size());
  for (const char* text = reinterpret_cast<const char*>(texts); *text != '\0';) {
    std::string_view added(text);
    state.strings.emplace_back(added);
    text += added.size() + 1;
  }
  toolbar.notices.Show(WindowChange::kButtons);
  return first;
}

LResult GetButtonText(const ToolbarState& state, WParam command, LParam buffer) {
  int index = FindCommand(state, command);
  if (index < 0) return -1;
  std::string_view text = TextOf(state, state.buttons[static_cast<std::size_t>(index)]);
  if (buffer != 0) {
    char* out = reinterpret_cast<char*>(buffer);
    *std::copy(text.begin(), text.end(), out) = '\0';
  }
  return static_cast<LResult>(text.size());
}

LResult SetImageList(Toolbar& toolbar, ImageListSlot slot, LParam list) {
  HImageList previous =
      std::exchange(toolbar.state.image_lists[slot], static_cast<HImageList>(list));
  toolbar.notices.Show(WindowChange::kImages);
  // The normal list's image size sets the buttons' size.
  if (slot == kNormalImages) toolbar.notices.Show(WindowChange::kButtons);
  return static_cast<LResult>(previous);
}

LResult GetRect(Hwnd hwnd, const ToolbarState& state, int index, LParam rect) {
  if (index < 0 || rect == 0) return 0;
  const Button& button = state.buttons[static_cast<std::size_t>(index)];
  if (IsHidden(button)) return 0;
  *reinterpret_cast<Rect*>(rect) =
      CurrentLayout(hwnd, state).rects[static_cast<std::size_t>(index)];
  return 1;
}

LResult SetStyle(Toolbar& toolbar, LParam styles) {
  std::uint32_t style =
      (toolbar.style & ~kTbStyleMask) | (static_cast<std::uint32_t>(styles) & kTbStyleMask);
  SetWindowLongPtr(toolbar.hwnd, kGwlStyle, static_cast<LongPtr>(style));
  toolbar.style = style;
  toolbar.notices.Show(WindowChange::kButtons);
  return 1;
}

// The keyboard's button, -1 when there is none or it can no longer be clicked.
int HotIndex(const ToolbarState& state) {
  if (state.hot < 0 || static_cast<std::size_t>(state.hot) >= state.buttons.size()) return -1;
  return Clickable(state.buttons[static_cast<std::size_t>(state.hot)]) ? state.hot : -1;
}

void SetHot(Toolbar& toolbar, int index) {
  if (toolbar.state.hot == index) return;
  toolbar.state.hot = index;
  toolbar.notices.Show(WindowChange::kButtons);
}

// The clickable button `step` places from `from` (-1: before the first), in the buttons'
// order; -1 when there is none that way.
int NextClickable(const ToolbarState& state, int from, int step) {
  const auto count = static_cast<int>(state.buttons.size());
  for (int index = from + step; index >= 0 && index < count; index += step) {
    if (Clickable(state.buttons[static_cast<std::size_t>(index)])) return index;
  }
  return -1;
}

LResult Handle(Toolbar& toolbar, std::uint32_t message, WParam wparam, LParam lparam) {
  ToolbarState& state = toolbar.state;
  switch (message) {
    case kTbEnableButton:
      return ChangeState(toolbar, wparam, kTbStateEnabled, lparam != 0);
    case kTbCheckButton:
      return CheckButton(toolbar, wparam, lparam != 0);
    case kTbPressButton:
      return ChangeState(toolbar, wparam, kTbStatePressed, lparam != 0);
    case kTbHideButton:
      return ChangeState(toolbar, wparam, kTbStateHidden, lparam != 0);
    case kTbIndeterminate:
      return ChangeState(toolbar, wparam, kTbStateIndeterminate, lparam != 0);
    case kTbSetState: {
      int index = FindCommand(state, wparam);
      if (index < 0) return 0;
      std::uint8_t& current = state.buttons[static_cast<std::size_t>(index)].info.state;
      auto wanted = static_cast<std::uint8_t>(lparam);
      if (current != wanted) {
        current = wanted;
        toolbar.notices.Show(WindowChange::kButtons);
      }
      return 1;
    }
    case kTbGetState: {
      int index = FindCommand(state, wparam);
      return index < 0 ? -1 : state.buttons[static_cast<std::size_t>(index)].info.state;
    }
    case kTbAddButtons:
      return AddButtons(toolbar, wparam, lparam);
    case kTbDeleteButton:
      return DeleteButton(toolbar, wparam);
    case kTbGetButton:
      if (!ValidIndex(state, wparam) || lparam == 0) return 0;
      *reinterpret_cast<TbButton*>(lparam) = Reported(state.buttons[IndexOf(wparam)]);
      return 1;
    case kTbButtonCount:
      return static_cast<LResult>(state.buttons.size());
    case kTbCommandToIndex:
      return FindCommand(state, wparam);
    case kTbAddString:
      return AddStrings(toolbar, wparam, lparam);
    case kTbGetItemRect:
      return GetRect(toolbar.hwnd, state,
                     ValidIndex(state, wparam) ? static_cast<int>(IndexOf(wparam)) : -1, lparam);
    case kTbGetRect:
      return GetRect(toolbar.hwnd, state, FindCommand(state, wparam), lparam);
    case kTbButtonStructSize:
      state.button_struct_size = wparam;
      return 0;
    case kTbAutoSize:
      AutoSize(toolbar.hwnd, state, toolbar.style);
      return 0;
    case kTbSetParent:
      return HwndToLParam(std::exchange(state.notify, HwndFromParam(wparam)));
    case kTbGetButtonText:
      return GetButtonText(state, wparam, lparam);
    case kTbSetIndent:
      state.indent = std::max(0, static_cast<std::int32_t>(wparam));
      toolbar.notices.Show(WindowChange::kButtons);
      return 1;
    case kTbSetImageList:
      return SetImageList(toolbar, kNormalImages, lparam);
    case kTbGetImageList:
      return static_cast<LResult>(state.image_lists[kNormalImages]);
    case kTbSetHotImageList:
      return SetImageList(toolbar, kHotImages, lparam);
    case kTbGetHotImageList:
      return static_cast<LResult>(state.image_lists[kHotImages]);
    case kTbSetDisabledImageList:
      return SetImageList(toolbar, kDisabledImages, lparam);
    case kTbGetDisabledImageList:
      return static_cast<LResult>(state.image_lists[kDisabledImages]);
    case kTbSetStyle:
      return SetStyle(toolbar, lparam);
    case kTbGetStyle:
      return static_cast<LResult>(toolbar.style & kTbStyleMask);
    case kTbSetExtendedStyle: {
      std::uint32_t previous = std::exchange(state.ex_style, static_cast<std::uint32_t>(lparam));
      toolbar.notices.Show(WindowChange::kButtons);
      return static_cast<LResult>(previous);
    }
    case kTbGetExtendedStyle:
      return static_cast<LResult>(state.ex_style);
    case kTbGetHotItem:
      return HotIndex(state);
    case kTbSetHotItem: {
      const int previous = HotIndex(state);
      const int wanted = static_cast<std::int32_t>(wparam);
      if (wanted != -1 &&
          (!ValidIndex(state, wparam) || !Clickable(state.buttons[IndexOf(wparam)]))) {
        return previous;
      }
      SetHot(toolbar, wanted);
      return previous;
    }
    case kWmSize:
      // Wrapped rows follow the width.
      toolbar.notices.Show(WindowChange::kButtons);
      return DefWindowProc(toolbar.hwnd, message, wparam, lparam);
    default:
      return DefWindowProc(toolbar.hwnd, message, wparam, lparam);
  }
}

// The button is clicked: a check button changes its checked state (a check-group button becomes the
// group's checked one), then the notification window gets WM_COMMAND. A plain button's own state
// stays as the program set it.
void Click(Hwnd hwnd, std::int32_t command) {
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr) return;
  int index = FindCommand(*state, static_cast<WParam>(command));
  if (index < 0 || !Clickable(state->buttons[static_cast<std::size_t>(index)])) return;
  Toolbar toolbar{hwnd, *state, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)), {}};
  const Button& button = state->buttons[static_cast<std::size_t>(index)];
  if ((button.info.style & kTbStyleCheck) != 0) {
    bool checked = (button.info.state & kTbStateChecked) != 0;
    CheckButton(toolbar, static_cast<WParam>(command), IsCheckGroup(button) || !checked);
  }
  Hwnd notify = state->notify;
  toolbar.notices.Send(hwnd);
  SendMessage(notify, kWmCommand, MakeWParam(static_cast<std::uint16_t>(command), 0),
              HwndToLParam(hwnd));
}

// The arrow part of a drop-down button is clicked: the notification window gets kTbnDropDown with
// the button and its rectangle, and may ask for a click as well.
void DropDown(Hwnd hwnd, std::int32_t command) {
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr) return;
  int index = FindCommand(*state, static_cast<WParam>(command));
  if (index < 0) return;
  const Button& button = state->buttons[static_cast<std::size_t>(index)];
  NmToolbar record;
  record.header.from = hwnd;
  record.header.id = static_cast<std::uintptr_t>(GetWindowLongPtr(hwnd, kGwlpId));
  record.header.code = kTbnDropDown;
  record.item = command;
  record.button = Reported(button);
  record.button_rect = CurrentLayout(hwnd, *state).rects[static_cast<std::size_t>(index)];
  LResult answer =
      SendMessage(state->notify, kWmNotify, record.header.id, reinterpret_cast<LParam>(&record));
  // The toolbar may have changed meanwhile; Click looks the button up again.
  if (answer == kTbDropDownTreatPressed) Click(hwnd, command);
}

// A click as the user makes it, on the button or on its arrow part. A drop-down button without an
// arrow part of its own drops down wherever it is clicked.
void UserClick(Hwnd hwnd, std::int32_t command, bool on_arrow) {
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr || !IsWindowEnabled(hwnd)) return;
  int index = FindCommand(*state, static_cast<WParam>(command));
  if (index < 0) return;
  const Button& button = state->buttons[static_cast<std::size_t>(index)];
  if (!Clickable(button)) return;
  bool drops_down =
      (button.info.style & kTbStyleDropDown) != 0 && (on_arrow || !HasArrowPart(*state, button));
  if (drops_down) {
    DropDown(hwnd, command);
  } else {
    Click(hwnd, command);
  }
}

// The focus comes to the toolbar: the keyboard works on the button it worked on before, or on
// the first one that can be clicked.
void OnSetFocus(Hwnd hwnd) {
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr) return;
  Toolbar toolbar{hwnd, *state, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)), {}};
  if (HotIndex(*state) < 0) SetHot(toolbar, NextClickable(*state, -1, 1));
  toolbar.notices.Send(hwnd);
}

// Keys while the toolbar has the focus: the arrows, Home and End move between the buttons that
// can be clicked (without wrapping around), Space and Enter click the keyboard's button as the
// mouse would. Answers whether the key was the toolbar's.
bool OnKeyDown(Hwnd hwnd, WParam key) {
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr || !IsWindowEnabled(hwnd)) return false;
  Toolbar toolbar{hwnd, *state, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)), {}};
  const int hot = HotIndex(*state);
  const auto count = static_cast<int>(state->buttons.size());
  int next = -1;
  switch (key) {
    case kVkSpace:
    case kVkReturn:
      if (hot < 0) return true;
      UserClick(hwnd, state->buttons[static_cast<std::size_t>(hot)].info.command,
                /*on_arrow=*/false);
      return true;
    case kVkLeft:
    case kVkUp:
      next = NextClickable(*state, hot < 0 ? count : hot, -1);
      break;
    case kVkRight:
    case kVkDown:
      next = NextClickable(*state, hot, 1);
      break;
    case kVkHome:
      next = NextClickable(*state, -1, 1);
      break;
    case kVkEnd:
      next = NextClickable(*state, count, -1);
      break;
    default:
      return false;
  }
  if (next >= 0) SetHot(toolbar, next);
  toolbar.notices.Send(hwnd);
  return true;
}

Point MousePosition(LParam lparam) {
  auto value = static_cast<std::uintptr_t>(lparam);
  return Point{static_cast<std::int16_t>(LoWord(value)), static_cast<std::int16_t>(HiWord(value))};
}

// A press on the arrow part drops down at once; a press on a button clicks it when the release
// comes over the same button.
void OnLeftButton(Hwnd hwnd, bool down, LParam position) {
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr) return;
  std::optional<std::int32_t> pressed = std::exchange(state->pressed_command, std::nullopt);
  if (!IsWindowEnabled(hwnd)) return;
  Hit hit = HitTest(hwnd, *state, MousePosition(position));
  if (hit.index < 0) return;
  const Button& button = state->buttons[static_cast<std::size_t>(hit.index)];
  std::int32_t command = button.info.command;
  if (down) {
    bool drops_down =
        (button.info.style & kTbStyleDropDown) != 0 && (hit.arrow || !HasArrowPart(*state, button));
    if (drops_down) {
      UserClick(hwnd, command, /*on_arrow=*/true);
    } else if (Clickable(button)) {
      state->pressed_command = command;
    }
    return;
  }
  if (pressed == command && !hit.arrow) UserClick(hwnd, command, /*on_arrow=*/false);
}

// Asks the notification window for the tip, as a tool tip window would, and copies it out.
LResult GetToolTipText(Hwnd hwnd, WParam command, LParam buffer) {
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr || buffer == 0) return 0;
  char* out = reinterpret_cast<char*>(buffer);
  out[0] = '\0';
  if ((GetWindowLongPtr(hwnd, kGwlStyle) & kTbStyleToolTips) == 0) return 0;
  int index = FindCommand(*state, command);
  if (index < 0 || IsSeparator(state->buttons[static_cast<std::size_t>(index)])) return 0;
  ToolTipDispInfo info;
  info.header.from = hwnd;
  info.header.id = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(command));
  info.header.code = kTtnGetDispInfo;
  info.text = info.buffer;
  SendMessage(state->notify, kWmNotify, info.header.id, reinterpret_cast<LParam>(&info));
  // Only the record is used from here on: the toolbar may be gone.
  if (info.text == nullptr) return 0;
  std::size_t length = strnlen(info.text, kToolTipTextSize - 1);
  std::memcpy(out, info.text, length);
  out[length] = '\0';
  return static_cast<LResult>(length);
}

LResult OnNcCreate(Hwnd hwnd, WParam wparam, LParam lparam) {
  const auto* create = reinterpret_cast<const CreateStruct*>(lparam);
  auto state = std::make_unique<ToolbarState>();
  state->notify = create->parent;
  SetWindowData(hwnd, std::move(state));
  return DefWindowProc(hwnd, kWmNcCreate, wparam, lparam);
}

}  // namespace

WindowClass ToolbarControlClass() {
  WindowClass toolbar;
  toolbar.class_name = kToolbarClass;
  toolbar.window_proc = ToolbarControlProc;
  toolbar.style = kCsDblClks;
  toolbar.kind = ControlKind::kToolbar;
  return toolbar;
}

LResult ToolbarControlProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  switch (message) {
    case kWmNcCreate:
      return OnNcCreate(hwnd, wparam, lparam);
    case kWmDesktopButton:
      UserClick(hwnd, static_cast<std::int32_t>(wparam), lparam == 1);
      return 0;
    case kWmLButtonDown:
    case kWmLButtonUp:
      OnLeftButton(hwnd, message == kWmLButtonDown, lparam);
      return 0;
    case kTbGetToolTipText:
      return GetToolTipText(hwnd, wparam, lparam);
    case kWmSetFocus:
      OnSetFocus(hwnd);
      return DefWindowProc(hwnd, message, wparam, lparam);
    case kWmKeyDown:
      if (OnKeyDown(hwnd, wparam)) return 0;
      return DefWindowProc(hwnd, message, wparam, lparam);
    default:
      break;
  }
  auto* state = GetWindowDataAs<ToolbarState>(hwnd);
  if (state == nullptr) return DefWindowProc(hwnd, message, wparam, lparam);
  Toolbar toolbar{hwnd, *state, static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)), {}};
  LResult result = Handle(toolbar, message, wparam, lparam);
  toolbar.notices.Send(hwnd);
  return result;
}

}  // namespace quillan::platform
