// Texts of the runtime are GBK bytes, written as escapes with the text in a comment above.
// The commands that reach the window system: the clipboard, InfoBox and the combo box's
// GetItemData.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "runtime/core_commands.h"
#include "runtime/message_box.h"
#include "runtime/runtime_state.h"
#include "runtime/value_conversion.h"
#include "runtime/values.h"

namespace quillan::runtime {

namespace {

// "信息："
constexpr char kDefaultInfoTitle[] = "\xD0\xC5\xCF\xA2\xA3\xBA";

// Combo box messages: the item count and the value stored with an item.
constexpr std::uint32_t kCbGetCount = 0x0146;
constexpr std::uint32_t kCbGetItemData = 0x0150;

bool Given(std::int32_t count, const ArgRecord* args, int i) {
  return i < count && args[i].tag != kTagNone;
}

// The reply of InfoBox for a button id.
std::int32_t ButtonReply(int id) {
  switch (id) {
    case platform::kIdOk:
      return 0;
    case platform::kIdCancel:
      return 1;
    case platform::kIdAbort:
      return 2;
    case platform::kIdRetry:
      return 3;
    case platform::kIdIgnore:
      return 4;
    case platform::kIdYes:
      return 5;
    case platform::kIdNo:
      return 6;
    // A button id not listed replies 0, the same as OK.
    default:
      return 0;
  }
}

}  // namespace

void GetItemData(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  *result = ArgRecord::Int(-1);
  if (count < 2 || args[1].AsInt() < 0) return;
  FormSet* form_set = RuntimeState::Current().form_set.get();
  if (form_set == nullptr) return;
  platform::Hwnd combo = form_set->ComponentHandle(args[0].low, args[0].high);
  if (combo == platform::kNullHwnd) return;
  std::int32_t index = args[1].AsInt();
  if (index >= static_cast<std::int32_t>(platform::SendMessage(combo, kCbGetCount, 0, 0))) return;
  // Only the low 32 bits of the item data go into the result, which keeps the integer tag set
  // above.
  result->low = static_cast<std::uint32_t>(
      platform::SendMessage(combo, kCbGetItemData, static_cast<platform::WParam>(index), 0));
}

void ClearClipboard(ArgRecord* /*result*/, std::int32_t /*count*/, ArgRecord* /*args*/) {
  // The clipboard is opened with no owner window; if it cannot be opened nothing is cleared.
  if (!platform::OpenClipboard(platform::kNullHwnd)) return;
  platform::EmptyClipboard();
  platform::CloseClipboard();
}

void SetClipboardText(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  *result = ArgRecord::Bool(false);
  if (!platform::OpenClipboard(platform::kNullHwnd)) return;
  // Emptying before setting drops every format held before, so only the new text remains.
  platform::EmptyClipboard();
  std::string_view text = count > 0 ? TextView(args[0].AsText()) : std::string_view();
  // The clipboard is closed whether or not the data was set, and the result is true only when it
  // was.
  bool set = platform::SetClipboardData(platform::kCfText, text);
  platform::CloseClipboard();
  *result = ArgRecord::Bool(set);
}

void GetClipboardText(ArgRecord* result, std::int32_t /*count*/, ArgRecord* /*args*/) {
  // The text tag is set first so that a clipboard that cannot be opened or holds no text gives a
  // text result with no value set here.
  result->tag = kTagText;
  if (!platform::OpenClipboard(platform::kNullHwnd)) return;
  std::optional<std::string> text = platform::GetClipboardData(platform::kCfText);
  platform::CloseClipboard();
  if (text) result->SetValue(reinterpret_cast<std::uintptr_t>(NewText(*text)));
}

// Passes the platform's answer through unchanged.
std::optional<char32_t> ClipboardRefusal() { return platform::ClipboardRefusal(); }

void InfoBox(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::string message;
  // Only non-array basic values other than byte sets are turned into the message; anything else
  // shows an empty message.
  if (count > 0 && (IsBasicTag(args[0].tag) && !IsArrayTag(args[0].tag)) &&
      args[0].tag != kTagBytes) {
    message = TextForm(args[0]);
  }
  auto flags = static_cast<std::uint32_t>(Given(count, args, 1) ? IntegerOf(args[1]) : 0);
  // Task-modal is added unless system-modal is asked for.
  if ((flags & platform::kMbSystemModal) == 0) flags |= platform::kMbTaskModal;
  std::string title = Given(count, args, 2) ? std::string(TextView(args[2].AsText()))
                                            : std::string(kDefaultInfoTitle);
  *result = ArgRecord::Int(ButtonReply(ShowMessageBox(message.c_str(), title.c_str(), flags)));
}

}  // namespace quillan::runtime
