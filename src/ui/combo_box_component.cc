/*
 * Runs a platform combo box control as a component, with its state kept in a ComboBoxData record.
 * Create reads that record from the component data and builds the control from it. SetProperty
 * changes the record and the control together. ReadBackState copies the control's live items,
 * selection and text back into the record, and it runs before reads, before serializing and before
 * changes that rebuild the list. GetProperty and GetData then report what the user sees. The item
 * texts travel as a counted block and the item values as a packed array of 32-bit numbers.
 */
#include "ui/combo_box_component.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "platform/control_messages.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "ui/resource/byte_io.h"

namespace quillan::ui {
namespace {

// WS_CHILD, WS_CLIPSIBLINGS, WS_VSCROLL and CBS_AUTOHSCROLL.
constexpr std::uint32_t kComboBaseStyle = 0x44200040;
constexpr int kDroppedHeight = 160;

// Cuts the value at its first zero byte; with no zero byte the whole string is kept, so "ab\0c"
// gives "ab".
std::string TextOf(const PropertyValue& value) {
  return value.bytes.substr(0, value.bytes.find('\0'));
}

// Kind 0 is simple and kind 1 is drop-down; every other kind falls to drop-down list, which has no
// edit part, matching Editable().
std::uint32_t KindStyle(std::uint32_t kind) {
  switch (kind) {
    case 0:
      return platform::kCbsSimple;
    case 1:
      return platform::kCbsDropDown;
    default:
      return platform::kCbsDropDownList;
  }
}

}  // namespace

// The count is capped at 0xFFFF and the loop stops at the same bound, so the count always matches
// the texts written; 70000 texts give a count of 65535 and 65535 texts.
std::string ItemTextsBlock(const std::vector<std::string>& texts) {
  ByteWriter writer;
  writer.U16(static_cast<std::uint16_t>(std::min<std::size_t>(texts.size(), 0xFFFF)));
  for (std::size_t i = 0; i < texts.size() && i < 0xFFFF; ++i) writer.CountedText(texts[i]);
  std::vector<std::uint8_t> bytes = writer.Take();
  return std::string(bytes.begin(), bytes.end());
}

std::optional<std::vector<std::string>> ItemTextsFromBlock(std::string_view block) {
  ByteReader reader(AsBytes(block));
  std::uint16_t count = reader.U16();
  // The count is tested against the block before reserve, so a count read from a short block is
  // rejected before any memory is set aside for it.
  if (!reader.CanHold(count, 4)) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) texts.push_back(reader.CountedText());
  // A text cut short by the end of the block fails here, and the whole block is rejected rather
  // than partly applied.
  if (!reader.ok()) return std::nullopt;
  return texts;
}

ComboBoxComponent* ComboBoxComponent::Create(const CreateParams& params) {
  std::optional<ComboBoxData> data = ReadComboBoxData(params.data);
  if (!data) return nullptr;
  auto* component = new ComboBoxComponent(params, std::move(*data));
  // A failed window leaves the constructor before Attach, so hwnd() is still null; the base
  // destructor then finds no window to restore.
  if (component->hwnd() == platform::kNullHwnd) {
    delete component;
    return nullptr;
  }
  return component;
}

ComboBoxComponent::ComboBoxComponent(const CreateParams& params, ComboBoxData data)
    : Component(params.window_id, params.unit_id), data_(std::move(data)) {
  std::uint32_t style = kComboBaseStyle | KindStyle(data_.kind) | params.extra_style;
  if (data_.property14 != 0) style |= platform::kCbsSort;
  // For the drop-down kinds the window height includes the dropped list, so it is raised to at
  // least 160; a height of 21 becomes 160, while a simple box keeps 21.
  int height = data_.kind == 0 ? params.height : std::max(params.height, kDroppedHeight);
  platform::Hwnd hwnd =
      platform::CreateWindowEx(0, platform::kComboBoxClass, "", style, params.left, params.top,
                               params.width, height, params.parent, params.control_id);
  if (hwnd == platform::kNullHwnd) return;
  // Attach comes before the messages below, so the control is already subclassed when they reach
  // it.
  Attach(hwnd);
  font_ = FontFromBlock(data_.font);
  platform::SendMessage(hwnd, platform::kWmSetFont, static_cast<platform::WParam>(font_), 0);
  platform::SetWindowColors(hwnd, data_.text_colour, data_.background_colour);
  // The stored line spacing adds to the height of the list's items.
  platform::LResult item_height = platform::SendMessage(hwnd, platform::kCbGetItemHeight, 0, 0);
  platform::SendMessage(hwnd, platform::kCbSetItemHeight, 0, item_height + data_.property15);
  platform::SendMessage(hwnd, platform::kCbLimitText,
                        static_cast<platform::WParam>(std::max(0, data_.max_length)), 0);
  // Items are filled before the edit text and selection are set, because filling resets the list
  // and selects the current item.
  FillItems();
  if (Editable()) {
    platform::SetWindowText(hwnd, data_.content);
    // Both ends are cut to 16 bits; start 3 with length 4 selects characters 3 to 7.
    platform::SendMessage(hwnd, platform::kCbSetEditSel, 0,
                          platform::MakeLParam(static_cast<std::uint16_t>(data_.selection_start),
                                               static_cast<std::uint16_t>(data_.selection_start +
                                                                          data_.selection_length)));
  }
}

ComboBoxComponent::~ComboBoxComponent() {
  // FontFromBlock hands back the shared default GUI font when the block is unreadable, and only
  // fonts this component created are deleted.
  if (!platform::IsDefaultGuiFont(font_)) platform::DeleteFont(font_);
}

void ComboBoxComponent::FillItems() {
  platform::SendMessage(hwnd(), platform::kCbResetContent, 0, 0);
  for (std::size_t i = 0; i < data_.item_texts.size(); ++i) {
    platform::LResult index =
        platform::SendMessage(hwnd(), platform::kCbAddString, 0,
                              reinterpret_cast<platform::LParam>(data_.item_texts[i].c_str()));
    // kCbAddString answers the index where the text landed, which differs from i when the list is
    // sorted, so each value goes to that index. Texts past the end of item_values get no value,
    // and a failed add (negative index) is skipped.
    if (index >= 0 && i < data_.item_values.size()) {
      platform::SendMessage(hwnd(), platform::kCbSetItemData, static_cast<platform::WParam>(index),
                            static_cast<platform::LParam>(data_.item_values[i]));
    }
  }
  auto count =
      static_cast<std::int32_t>(platform::SendMessage(hwnd(), platform::kCbGetCount, 0, 0));
  // Keeps the stored selection inside the list: with 3 items a selection of 7 becomes 2, and with
  // no items anything becomes -1.
  data_.current_selection = std::clamp(data_.current_selection, -1, count - 1);
  platform::SendMessage(hwnd(), platform::kCbSetCurSel,
                        static_cast<platform::WParam>(data_.current_selection), 0);
}

void ComboBoxComponent::ReadBackState() {
  if (hwnd() == platform::kNullHwnd) return;
  // While property 11 is being set, the stored selection is the one being applied, so it is not
  // read back from the control.
  if (!being_set_) {
    data_.current_selection =
        static_cast<std::int32_t>(platform::SendMessage(hwnd(), platform::kCbGetCurSel, 0, 0));
  }
  auto count =
      static_cast<std::int32_t>(platform::SendMessage(hwnd(), platform::kCbGetCount, 0, 0));
  data_.item_texts.clear();
  data_.item_values.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    auto length = platform::SendMessage(hwnd(), platform::kCbGetLbTextLen,
                                        static_cast<platform::WParam>(i), 0);
    // The buffer holds one byte more than the reported length for the terminator; an error length
    // (negative) gives a 1-byte buffer, which yields an empty text.
    std::string text(static_cast<std::size_t>(std::max<platform::LResult>(length, 0)) + 1, '\0');
    platform::SendMessage(hwnd(), platform::kCbGetLbText, static_cast<platform::WParam>(i),
                          reinterpret_cast<platform::LParam>(text.data()));
    text.resize(std::strlen(text.c_str()));
    data_.item_texts.push_back(std::move(text));
    data_.item_values.push_back(static_cast<std::uint32_t>(platform::SendMessage(
        hwnd(), platform::kCbGetItemData, static_cast<platform::WParam>(i), 0)));
  }
  // Only kinds 0 and 1 have an edit part whose text is content.
  if (Editable()) data_.content = platform::GetWindowText(hwnd());
}

std::optional<platform::LResult> ComboBoxComponent::HandleMessage(std::uint32_t message,
                                                                  platform::WParam wparam,
                                                                  platform::LParam lparam) {
  // The parent reflects the control's notifications back to it (ReflectToChild). All of the
  // control's own WM_COMMAND messages are answered with 0 here, and only a selection change raises
  // event 0.
  if (message == platform::kWmCommand &&
      platform::HwndFromParam(static_cast<std::uintptr_t>(lparam)) == hwnd()) {
    if (platform::HiWord(wparam) == platform::kCbnSelChange) RaiseEvent(kComboBoxSelectionChanged);
    return 0;
  }
  return ReflectToChild(hwnd(), message, wparam, lparam);
}

bool ComboBoxComponent::SetProperty(int index, const PropertyValue& value) {
  auto number = static_cast<std::int32_t>(value.number);
  switch (index) {
    // Kind and sort order are creation styles, so these cases return true to have the component
    // rebuilt. State is read back first so that the rebuilt control keeps its current items,
    // values and selection.
    case 0:
      ReadBackState();
      data_.kind = static_cast<std::uint32_t>(number);
      return true;
    case 1:
      data_.content = TextOf(value);
      platform::SetWindowText(hwnd(), data_.content);
      return false;
    case 2:
      data_.max_length = std::max(0, number);
      platform::SendMessage(hwnd(), platform::kCbLimitText,
                            static_cast<platform::WParam>(data_.max_length), 0);
      return false;
    case 3:
    case 4:
      (index == 3 ? data_.selection_start : data_.selection_length) = number;
      platform::SendMessage(
          hwnd(), platform::kCbSetEditSel, 0,
          platform::MakeLParam(
              static_cast<std::uint16_t>(data_.selection_start),
              static_cast<std::uint16_t>(data_.selection_start + data_.selection_length)));
      return false;
    case 5:
      return false;  // the selected text of the edit part is read only here
    case 6:
      ReadBackState();
      data_.property14 = number != 0;
      return true;
    case 7: {
      // Subtracting the old spacing recovers the base item height before the new spacing is added:
      // a height of 16 with spacing 2 gives base 14, and spacing 5 then makes it 19.
      platform::LResult item_height =
          platform::SendMessage(hwnd(), platform::kCbGetItemHeight, 0, 0) - data_.property15;
      data_.property15 = number;
      platform::SendMessage(hwnd(), platform::kCbSetItemHeight, 0, item_height + number);
      return false;
    }
    case 8:
    case 9:
      (index == 8 ? data_.text_colour : data_.background_colour) =
          static_cast<std::uint32_t>(number);
      platform::SetWindowColors(hwnd(), data_.text_colour, data_.background_colour);
      return false;
    case 10: {
      data_.font.assign(value.bytes.begin(), value.bytes.end());
      platform::HFont old = font_;
      font_ = FontFromBlock(data_.font);
      // The new font is sent, with a redraw, before the old one is deleted, so the control never
      // holds a deleted font.
      platform::SendMessage(hwnd(), platform::kWmSetFont, static_cast<platform::WParam>(font_), 1);
      if (!platform::IsDefaultGuiFont(old)) platform::DeleteFont(old);
      return false;
    }
    case 11:
      being_set_ = true;
      data_.current_selection = number;
      platform::SendMessage(hwnd(), platform::kCbSetCurSel, static_cast<platform::WParam>(number),
                            0);
      being_set_ = false;
      return false;
    case 12:
      // A block that does not parse changes nothing. Otherwise the current state is read back so
      // the new texts keep the live values and selection when refilled.
      if (std::optional<std::vector<std::string>> texts = ItemTextsFromBlock(value.bytes)) {
        ReadBackState();
        data_.item_texts = std::move(*texts);
        FillItems();
      }
      return false;
    case 13: {
      ReadBackState();
      // Values are whole 4-byte units copied in machine byte order; a 10-byte block gives 2 values
      // and its last 2 bytes are dropped.
      data_.item_values.assign(value.bytes.size() / 4, 0);
      std::memcpy(data_.item_values.data(), value.bytes.data(), data_.item_values.size() * 4);
      FillItems();
      return false;
    }
    case 14:
      data_.property22 = TextOf(value);
      return false;
    case 15:
      data_.property23 = TextOf(value);
      return false;
    case 16:
      data_.property24 = number != 0;
      return false;
    default:
      return false;
  }
}

bool ComboBoxComponent::GetProperty(int index, PropertyValue* value) {
  // Every read refreshes the record from the control first, so numbers such as the selection
  // reflect what the user did.
  ReadBackState();
  auto number = [value](std::int64_t n) { *value = PropertyValue::Number(n); };
  auto text = [value](std::string t) { *value = PropertyValue::Bytes(std::move(t)); };
  switch (index) {
    case 0:
      number(data_.kind);
      break;
    case 1:
      text(platform::GetWindowText(hwnd()));
      break;
    case 2:
      number(data_.max_length);
      break;
    case 3:
      number(data_.selection_start);
      break;
    case 4:
      number(data_.selection_length);
      break;
    case 5: {
      std::string content = platform::GetWindowText(hwnd());
      auto start = static_cast<std::size_t>(std::max(0, data_.selection_start));
      auto length = static_cast<std::size_t>(std::max(0, data_.selection_length));
      // The substring is clipped at the text's end: "hello" with start 1 and length 10 gives
      // "ello", and a start at or past the end gives an empty text.
      text(start < content.size() ? content.substr(start, length) : std::string());
      break;
    }
    case 6:
      number(data_.property14);
      break;
    case 7:
      number(data_.property15);
      break;
    case 8:
      number(data_.text_colour);
      break;
    case 9:
      number(data_.background_colour);
      break;
    case 10:
      text(std::string(data_.font.begin(), data_.font.end()));
      break;
    case 11:
      number(data_.current_selection);
      break;
    case 12:
      text(ItemTextsBlock(data_.item_texts));
      break;
    case 13:
      text(std::string(reinterpret_cast<const char*>(data_.item_values.data()),
                       data_.item_values.size() * 4));
      break;
    case 14:
      text(data_.property22);
      break;
    case 15:
      text(data_.property23);
      break;
    case 16:
      number(data_.property24);
      break;
    default:
      return false;
  }
  return true;
}

std::vector<std::uint8_t> ComboBoxComponent::GetData() {
  // Serializes the live state, so saved data carries the user's edits to the items, selection and
  // content.
  ReadBackState();
  return WriteComboBoxData(data_);
}

}  // namespace quillan::ui
