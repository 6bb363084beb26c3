/*
 * Checks the owner and hands a message box request to the installed driver; the flags' low four
 * bits pick the button set and bits 8 to 11 pick the default button.
 */
#include "platform/message_box.h"

#include <memory>
#include <string>

#include "platform/driver.h"
#include "platform/window.h"

namespace quillan::platform {

int MessageBox(Hwnd owner, std::string_view text, std::string_view caption, std::uint32_t flags) {
  // A null owner is accepted; only a non-null handle that is not a window returns 0, before the
  // driver is asked.
  if (owner != kNullHwnd && !IsWindow(owner)) return 0;
  return GetDriver()->ShowMessageBox(
      MessageBoxRequest{owner, std::string(text), std::string(caption), flags});
}

std::vector<int> MessageBoxButtons(std::uint32_t flags) {
  switch (flags & kMbTypeMask) {
    case kMbOkCancel:
      return {kIdOk, kIdCancel};
    case kMbAbortRetryIgnore:
      return {kIdAbort, kIdRetry, kIdIgnore};
    case kMbYesNoCancel:
      return {kIdYes, kIdNo, kIdCancel};
    case kMbYesNo:
      return {kIdYes, kIdNo};
    case kMbRetryCancel:
      return {kIdRetry, kIdCancel};
    case kMbCancelTryContinue:
      return {kIdCancel, kIdTryAgain, kIdContinue};
    default:
      return {kIdOk};
  }
}

int MessageBoxDefaultButton(std::uint32_t flags) {
  std::vector<int> buttons = MessageBoxButtons(flags);
  // Example: kMbYesNo | kMbDefButton2 gives index 1 of {Yes, No}, so kIdNo; kMbDefButton3 with
  // that pair falls past the end and yields kIdYes, and the list is never empty.
  std::size_t index = (flags & kMbDefMask) >> 8;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

}  // namespace quillan::platform
