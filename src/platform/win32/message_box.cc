/*
 * Turns a layer message-box request into a MessageBoxW call and returns the id of the button
 * pressed.
 */
#include "platform/win32/message_box.h"

#include <string>

#include "platform/message_box.h"
#include "platform/win32/gbk_text.h"

namespace quillan::platform::win32 {

int RunMessageBox(HWND owner, const MessageBoxRequest& request) {
  const std::wstring text = GbkToUtf16(request.text);
  const std::wstring caption = GbkToUtf16(request.caption);
  // Only the type, icon, default-button and modality bits are passed through.
  const UINT flags = (request.flags & (kMbTypeMask | kMbIconMask | kMbDefMask | kMbSystemModal |
                                       kMbTaskModal)) |
                     // A box without an owner would open behind other windows.
                     (owner == nullptr ? MB_SETFOREGROUND | MB_TOPMOST : 0);
  const int answer = ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
  // MessageBoxW returns 0 on failure, and the request's default button is reported in that case.
  return answer == 0 ? MessageBoxDefaultButton(request.flags) : answer;
}

}  // namespace quillan::platform::win32
