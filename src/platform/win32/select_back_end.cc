/*
 * Chooses the back end at start-up. If the Win32 driver can be created it is installed with
 * SetDriver; otherwise nothing is installed and headless is reported. SelectDesktopBackEnd reduces
 * this to a yes or no with a reason.
 */
#include "platform/win32/select_back_end.h"

#include <memory>
#include <utility>

#include "platform/driver.h"
#include "platform/select_desktop.h"
#include "platform/win32/win32_driver.h"

namespace quillan::platform {
namespace win32 {

BackEnd SelectBackEnd() {
  std::shared_ptr<Win32Driver> driver = Win32Driver::Create();
  if (!driver) return BackEnd::kHeadless;
  SetDriver(std::move(driver));
  return BackEnd::kWin32;
}

std::string_view BackEndName(BackEnd back_end) {
  return back_end == BackEnd::kWin32 ? "win32" : "headless";
}

}  // namespace win32

bool SelectDesktopBackEnd(std::string* why_not) {
  if (win32::SelectBackEnd() == win32::BackEnd::kWin32) return true;
  if (why_not != nullptr) *why_not = "the Windows desktop cannot be used";
  return false;
}

}  // namespace quillan::platform
