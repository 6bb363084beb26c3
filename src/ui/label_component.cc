/*
 * Builds the label component and maps its property indices to stored label data. Create reads the
 * label data, makes sure the window class exists, and lets the constructor create and set up the
 * control. SetProperty and GetProperty translate indices 0 to 20 into fields of data_, and some of
 * them also update the live window. GetData writes back the stored data with the caption taken
 * from the window. The component owns font_ unless it is the default GUI font, and releases it on
 * replacement and on destruction.
 */
#include "ui/label_component.h"

#include <string>
#include <utility>

#include "platform/control_messages.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/window.h"
#include "platform/window_class.h"

namespace quillan::ui {
namespace {

// The label's class: the static control's procedure under a name of its own, redrawn whole
// when resized, with the arrow cursor.
bool RegisterLabelClass() {
  platform::WindowClass label_class;
  // Registration only happens once: if the class already exists this returns true at once, so
  // every Create can call it.
  if (platform::GetClassInfo(kLabelClass, &label_class)) return true;
  // The static control's class supplies everything else, including its window procedure; the label
  // cannot be created if that class cannot be read.
  if (!platform::GetClassInfo(platform::kStaticClass, &label_class)) return false;
  label_class.class_name = kLabelClass;
  label_class.style = platform::kCsVRedraw | platform::kCsHRedraw | platform::kCsDblClks;
  label_class.cursor = platform::kIdcArrow;
  return platform::RegisterClass(label_class) != 0;
}

// Keeps the bytes before the first NUL, or all of them when there is none, because find then
// returns npos and substr takes the rest. For example "Hi\0xx" becomes "Hi".
std::string TextOf(const PropertyValue& value) {
  return value.bytes.substr(0, value.bytes.find('\0'));
}

}  // namespace

LabelComponent* LabelComponent::Create(const CreateParams& params) {
  std::optional<LabelData> data = ReadLabelData(params.data);
  // Nothing is allocated when the data cannot be read or the class cannot be registered.
  if (!data || !RegisterLabelClass()) return nullptr;
  auto* component = new LabelComponent(params, std::move(*data));
  // When window creation fails, the constructor returns before Attach, and this check turns that
  // into a nullptr result after freeing the object.
  if (component->hwnd() == platform::kNullHwnd) {
    delete component;
    return nullptr;
  }
  return component;
}

LabelComponent::LabelComponent(const CreateParams& params, LabelData data)
    : Component(params.window_id, params.unit_id), data_(std::move(data)) {
  // The stored border style becomes one set of style bits and one set of extended style bits.
  BorderStyles border = BorderStylesOf(data_.border_style);
  std::uint32_t style = platform::kWsChild | platform::kWsClipSiblings | platform::kSsLeft |
                        platform::kSsCenterImage | border.style | params.extra_style;
  // The caller's extra style is added on top of the label's fixed styles and the border bits.
  platform::Hwnd hwnd = platform::CreateWindowEx(border.ex_style, kLabelClass, data_.caption, style,
                                                 params.left, params.top, params.width,
                                                 params.height, params.parent, params.control_id);
  if (hwnd == platform::kNullHwnd) return;
  Attach(hwnd);
  // The font is built from the stored font block and belongs to this component from here on.
  font_ = FontFromBlock(data_.font);
  // The last argument 0 asks for no redraw here, since the control has only just been created.
  platform::SendMessage(hwnd, platform::kWmSetFont, static_cast<platform::WParam>(font_), 0);
  platform::SetWindowColors(hwnd, data_.text_colour, data_.background_colour);
}

LabelComponent::~LabelComponent() {
  // The default GUI font is shared, so only a font built from a block is deleted.
  if (!platform::IsDefaultGuiFont(font_)) platform::DeleteFont(font_);
}

// Every index, known or not, returns false. Indices above 20 change nothing.
bool LabelComponent::SetProperty(int index, const PropertyValue& value) {
  auto number = static_cast<std::uint32_t>(value.number);
  switch (index) {
    case 0:
      // The caption is cut at the first NUL before it is stored and shown.
      data_.caption = TextOf(value);
      platform::SetWindowText(hwnd(), data_.caption);
      break;
    case 1:
      data_.property9 = number;
      break;
    case 2:
      data_.property10 = number;
      break;
    case 3:
      // The number is turned back into a signed value before the border is applied to the window.
      data_.border_style = static_cast<std::int32_t>(number);
      ApplyBorder(hwnd(), data_.border_style);
      break;
    case 4:
      data_.property12 = number;
      break;
    case 5:
      data_.property13 = number;
      break;
    case 6:
      data_.property14 = number;
      break;
    case 7: {
      data_.font.assign(value.bytes.begin(), value.bytes.end());
      // The new font is made and handed to the control before the old one is deleted. The control
      // therefore never holds a deleted font, and the last argument 1 redraws it.
      platform::HFont old = font_;
      font_ = FontFromBlock(data_.font);
      platform::SendMessage(hwnd(), platform::kWmSetFont, static_cast<platform::WParam>(font_), 1);
      if (!platform::IsDefaultGuiFont(old)) platform::DeleteFont(old);
      break;
    }
    case 8:
      data_.text_colour = number;
      // Both colours are passed each time, so changing one keeps the other as it was.
      platform::SetWindowColors(hwnd(), data_.text_colour, data_.background_colour);
      break;
    case 9:
      data_.background_colour = number;
      platform::SetWindowColors(hwnd(), data_.text_colour, data_.background_colour);
      break;
    case 10:
      // The picture bytes are only stored. Nothing on the window changes.
      data_.picture.assign(value.bytes.begin(), value.bytes.end());
      break;
    case 11:
      data_.property19 = number;
      break;
    case 12:
      data_.property20 = number;
      break;
    case 13:
      data_.property21 = number;
      break;
    case 14:
      data_.property22 = number;
      break;
    case 15:
      data_.property23 = number;
      break;
    case 16:
      data_.property24 = number;
      break;
    case 17:
      // This field is tested against the full 64-bit number, not the 32-bit cast used by the other
      // fields.
      data_.property25 = value.number != 0;
      break;
    case 18:
      data_.property26 = number;
      break;
    case 19:
      data_.property27 = TextOf(value);
      break;
    case 20:
      data_.property28 = TextOf(value);
      break;
    default:
      break;
  }
  return false;
}

bool LabelComponent::GetProperty(int index, PropertyValue* value) {
  // Both helpers overwrite *value. For an unknown index it is left untouched and the result is
  // false.
  auto number = [value](std::int64_t n) { *value = PropertyValue::Number(n); };
  auto bytes = [value](const auto& b) {
    *value = PropertyValue::Bytes(std::string(b.begin(), b.end()));
  };
  switch (index) {
    case 0:
      // The caption comes from the window rather than data_, so it reflects the text the control
      // shows now.
      bytes(platform::GetWindowText(hwnd()));
      break;
    case 1:
      number(data_.property9);
      break;
    case 2:
      number(data_.property10);
      break;
    case 3:
      number(data_.border_style);
      break;
    case 4:
      number(data_.property12);
      break;
    case 5:
      number(data_.property13);
      break;
    case 6:
      number(data_.property14);
      break;
    case 7:
      bytes(data_.font);
      break;
    case 8:
      number(data_.text_colour);
      break;
    case 9:
      number(data_.background_colour);
      break;
    case 10:
      bytes(data_.picture);
      break;
    case 11:
      number(data_.property19);
      break;
    case 12:
      number(data_.property20);
      break;
    case 13:
      number(data_.property21);
      break;
    case 14:
      number(data_.property22);
      break;
    case 15:
      number(data_.property23);
      break;
    case 16:
      number(data_.property24);
      break;
    case 17:
      number(data_.property25);
      break;
    case 18:
      number(data_.property26);
      break;
    case 19:
      bytes(data_.property27);
      break;
    case 20:
      bytes(data_.property28);
      break;
    default:
      return false;
  }
  return true;
}

std::vector<std::uint8_t> LabelComponent::GetData() {
  // A copy is used so that data_ itself is not changed. The caption is refreshed from the window
  // only when there is one.
  LabelData current = data_;
  if (hwnd() != platform::kNullHwnd) current.caption = platform::GetWindowText(hwnd());
  return WriteLabelData(current);
}

}  // namespace quillan::ui
