// The desktop back end on Linux: GTK (select_back_end.h).
#include "platform/select_desktop.h"

#include "platform/gtk/select_back_end.h"

namespace quillan::platform {

bool SelectDesktopBackEnd(std::string* why_not) {
  if (gtk::SelectBackEnd() == gtk::BackEnd::kGtk) return true;
  if (why_not != nullptr) *why_not = "neither DISPLAY nor WAYLAND_DISPLAY works";
  return false;
}

}  // namespace quillan::platform
