#include "app/toolbar_handler.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/constant_pool.h"
#include "app/main_window.h"
#include "app/scheme_routines.h"
#include "runtime/core_commands.h"
#include "runtime/service_table.h"
#include "runtime/values.h"
#include "ui/extended_ui_library.h"

namespace quillan::app {
namespace {

constexpr std::uint32_t kComboBoxTag = 0x0001000E;
constexpr std::uint32_t kToolbarTag = 0x00030003;
constexpr std::int32_t kContentProperty = 8;       // of an edit box
constexpr std::int32_t kCurrentItemProperty = 19;  // of a combo box
constexpr std::int32_t kWholeValue = -1;
constexpr std::int32_t kPressedFlag = 2;
constexpr std::int32_t kInformationBox = 64;  // information icon, OK button
// The extended UI library's place in the program's library list.
constexpr std::int32_t kExtendedUiLibraryIndex = 2;

std::int32_t strength_mode = 0;

// A new text owned by the caller (null for the empty text).
char* ReadText(std::uint32_t unit) {
  return reinterpret_cast<char*>(static_cast<std::uintptr_t>(
      runtime::Services().read_property(kMainWindow, unit, kContentProperty, kWholeValue)));
}

void WriteText(std::uint32_t unit, const char* text) {
  runtime::Services().write_property(kMainWindow, unit, kContentProperty, kWholeValue,
                                     reinterpret_cast<std::uintptr_t>(text));
}

// The item value of the selected algorithm, -1 when none is selected.
std::int32_t AlgorithmNumber() {
  auto index = static_cast<std::int32_t>(runtime::Services().read_property(
      kMainWindow, kAlgorithmList, kCurrentItemProperty, kWholeValue));
  ArgRecord list = ArgRecord::Component(kMainWindow, kAlgorithmList, kComboBoxTag);
  return Core(runtime::GetItemData, {list, ArgRecord::Int(index)}).AsInt();
}

std::int32_t ToolbarCommand(int number, std::initializer_list<ArgRecord> args) {
  return runtime::CallLibrary(kExtendedUiLibraryIndex,
                              ui::ExtendedUiLibraryRecord().commands[number], args)
      .AsInt();
}

ArgRecord ToolbarArg() { return ArgRecord::Component(kMainWindow, kToolbar, kToolbarTag); }

void InfoBox(const char* message) {
  Core(runtime::InfoBox,
       {TextArg(message), ArgRecord::Int(kInformationBox), TextArg(kConstants.notice_title)});
}

bool IsEmpty(const char* text) { return runtime::TextView(text).empty(); }

void Strengthen() {
  int command = strength_mode == kStrengthened ? ui::kRemoveButtonState : ui::kAddButtonState;
  ToolbarCommand(command,
                 {ToolbarArg(), ArgRecord::Int(kStrengthenButton), ArgRecord::Int(kPressedFlag)});
  strength_mode =
      ToolbarCommand(ui::kGetButtonState, {ToolbarArg(), ArgRecord::Int(kStrengthenButton)});
}

// Encryption or decryption of the input box into the result box. Both texts are read as the
// mode asks (strengthened encryption trims them); a text to work on without a password is
// not worked on: the user is asked for the password, and nothing changes.
void Transform(bool encrypt) {
  bool strengthened = strength_mode == kStrengthened;
  std::int32_t algorithm = 0;
  if (!(encrypt && strengthened)) algorithm = AlgorithmNumber();
  Owned input(ReadText(kInputBox));
  Owned password(ReadText(kPasswordBox));
  if (encrypt && strengthened) {
    input.reset(Core(runtime::TrimSpaces, {TextArg(input.text())}).AsPointer());
    password.reset(Core(runtime::TrimSpaces, {TextArg(password.text())}).AsPointer());
    algorithm = AlgorithmNumber();
  }
  if (IsEmpty(password.text()) && !IsEmpty(input.text())) {
    InfoBox(kConstants.password_missing);
    return;
  }
  char* result;
  if (encrypt) {
    result = strengthened ? EncryptStrengthened(input.text(), password.text(), algorithm)
                          : EncryptNormal(input.text(), password.text(), algorithm);
  } else {
    result = strengthened ? DecryptStrengthened(input.text(), password.text(), algorithm)
                          : DecryptNormal(input.text(), password.text(), algorithm);
  }
  input.reset(nullptr);
  password.reset(nullptr);
  WriteText(kResultBox, result);
  FreeValue(result);
}

void Copy() {
  Core(runtime::ClearClipboard, {});
  Owned text(ReadText(kResultBox));
  bool copied = Core(runtime::SetClipboardText, {TextArg(text.text())}).AsInt() != 0;
  text.reset(nullptr);
  if (copied) InfoBox(kConstants.copied_message);
}

// The code point as it is written, U+4E2D.
std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(character));
  return name;
}

// A text that GBK cannot hold does not reach the boxes at all: the user learns which
// character stands in the way, and what was typed stays.
void Paste() {
  Owned text(Core(runtime::GetClipboardText, {}));
  if (std::optional<char32_t> refused = runtime::ClipboardRefusal()) {
    text.reset(nullptr);
    const std::string message = std::string(kConstants.unusable_character) +
                                CodePointName(*refused) + kConstants.nothing_pasted;
    InfoBox(message.c_str());
    return;
  }
  WriteText(kInputBox, text.text());
  text.reset(nullptr);
  WriteText(kResultBox, EmptyText());
}

}  // namespace

std::int32_t StrengthMode() { return strength_mode; }

void ResetStrengthMode() { strength_mode = 0; }

void OnToolbarClick(runtime::EventCall* call) {
  std::int32_t index = call->count > 0 ? call->args[0].AsInt() : -1;
  switch (index) {
    case kStrengthenButton:
      Strengthen();
      break;
    case kEncryptButton:
      Transform(/*encrypt=*/true);
      break;
    case kDecryptButton:
      Transform(/*encrypt=*/false);
      break;
    case kCopyButton:
      Copy();
      break;
    case kPasteButton:
      Paste();
      break;
    case kExitButton:
      runtime::Services().exit(0);
    default:
      break;
  }
}

void OnWindowCreated(runtime::EventCall*) {}

}  // namespace quillan::app
